// The sums of targets with many terms, over the terms whose source is not 0.
//
// A variable written by many statements is a target with a couple of terms
// per writer, and at any time all writers but one or two hold 0: the active
// step would add thousands of zeros each time one writer moves. SparseSums
// keeps, for every sigma target with many plain terms and finite weights (a
// "wide sum"), one bit per term that is set when the term's source is not
// ±0, and sums the set terms only, in order.
//
// Why that is exact, bit for bit. A term w * v with v = ±0 and w finite is
// ±0, and round(±0 + s) equals s as a real number for every s (a NaN stays
// the same NaN, an infinity stays itself, a zero may only change its sign).
// The other terms are the same products of the same operands, so each
// partial sum of the sparse fold equals the full fold's as a real number
// (or is the same NaN), and so does the final sum. Adding the bias and
// applying sigma with the rounding depend only on that real number (sigma
// maps a zero of either sign to +0), so the new value has the same bits.
//
// The bits must follow the values: the active step marks every slot that
// changed or was set since the last step before it sums. After a step that
// did not tell which changed (a dense step) all bits are stale; each sum's
// are set afresh from the values the first time it is taken.
#ifndef VELDOR_ENGINE_SPARSE_SUMS_H_
#define VELDOR_ENGINE_SPARSE_SUMS_H_

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/extended.h"

namespace veldor {

class SparseSums {
 public:
  // A target with at least this many terms gets a wide sum.
  static constexpr std::uint32_t kMinTerms = 32;

  // Building, once per flat form: the slot count, then every sigma target
  // whose terms are all plain, with its terms in the step's order of
  // accumulation.
  void Begin(std::size_t slot_count);
  void AddPlainTarget(std::uint32_t slot, const std::uint32_t* sources,
                      const extended* weights, std::uint32_t count);
  void Finish();

  bool empty() const { return sums_.empty(); }
  // Whether |slot| has a wide sum, and whether it is a source of one.
  bool Covers(std::uint32_t slot) const { return sum_of_[slot] != kNone; }
  bool Feeds(std::uint32_t slot) const {
    return slot + 1 < mark_begin_.size() && mark_begin_[slot] != mark_begin_[slot + 1];
  }

  // Forgets every bit: each sum's are set from the values at its next Sum.
  void ForgetMarks() { ++marks_valid_; }
  // |slot| now holds |value|.
  void Mark(std::uint32_t slot, extended value) {
    if (slot + 1 >= mark_begin_.size()) return;
    const bool nonzero = value != 0;  // NaN is not zero
    for (std::uint32_t i = mark_begin_[slot]; i < mark_begin_[slot + 1]; ++i) {
      const std::uint32_t bit = marks_[i];
      const std::uint64_t mask = std::uint64_t{1} << (bit % 64);
      if (nonzero) {
        bits_[bit / 64] |= mask;
      } else {
        bits_[bit / 64] &= ~mask;
      }
    }
  }

  // The sum of covered |slot|'s terms over the values |in|, from 0, in
  // order, skipping the terms whose source is marked 0.
  extended Sum(std::uint32_t slot, const extended* in);
  // The terms Sum skipped since the last call.
  std::size_t TakeSkippedTerms() {
    const std::size_t skipped = skipped_;
    skipped_ = 0;
    return skipped;
  }

 private:
  static constexpr std::uint32_t kNone = 0xFFFFFFFFu;

  struct WideSum {
    std::uint32_t first_term;  // into sources_/weights_; bit b of the sum is term first_term + b
    std::uint32_t term_count;
    std::uint64_t marked_in;  // the bits are valid while this is marks_valid_
  };

  void MarkFrom(WideSum& sum, const extended* values);

  std::vector<std::uint32_t> sum_of_;  // by slot: into sums_, or kNone
  std::vector<WideSum> sums_;
  std::vector<std::uint32_t> sources_;
  std::vector<extended> weights_;
  std::vector<std::uint64_t> bits_;  // term t's bit is bit t % 64 of bits_[t / 64]
  // The bits of slot s's terms: marks_[mark_begin_[s] .. mark_begin_[s + 1]).
  std::vector<std::uint32_t> mark_begin_;
  std::vector<std::uint32_t> marks_;
  std::uint64_t marks_valid_ = 1;
  std::size_t skipped_ = 0;
};

}  // namespace veldor

#endif  // VELDOR_ENGINE_SPARSE_SUMS_H_
