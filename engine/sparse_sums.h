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
// changed or was set since the last step before it sums, and all slots
// after a step that did not tell which changed (a dense step).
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
  // Whether |slot| has a wide sum.
  bool Covers(std::uint32_t slot) const { return sum_of_[slot] != kNone; }

  // Sets every bit from |values| (by slot).
  void MarkAll(const extended* values);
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
  // order, skipping the terms whose source is marked 0; |terms| grows by the
  // terms added.
  extended Sum(std::uint32_t slot, const extended* in, std::size_t& terms) const;

 private:
  static constexpr std::uint32_t kNone = 0xFFFFFFFFu;

  struct WideSum {
    std::uint32_t first_term;  // into sources_/weights_; bit b of the sum is term first_term + b
    std::uint32_t term_count;
  };

  std::vector<std::uint32_t> sum_of_;  // by slot: into sums_, or kNone
  std::vector<WideSum> sums_;
  std::vector<std::uint32_t> sources_;
  std::vector<extended> weights_;
  std::vector<std::uint64_t> bits_;  // term t's bit is bit t % 64 of bits_[t / 64]
  // The bits of slot s's terms: marks_[mark_begin_[s] .. mark_begin_[s + 1]).
  std::vector<std::uint32_t> mark_begin_;
  std::vector<std::uint32_t> marks_;
};

}  // namespace veldor

#endif  // VELDOR_ENGINE_SPARSE_SUMS_H_
