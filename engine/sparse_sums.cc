#include "engine/sparse_sums.h"

#include <algorithm>
#include <cmath>

namespace veldor {

void SparseSums::Begin(std::size_t slot_count) {
  sum_of_.assign(slot_count, kNone);
  sums_.clear();
  sources_.clear();
  weights_.clear();
  bits_.clear();
  mark_begin_.clear();
  marks_.clear();
}

void SparseSums::AddPlainTarget(std::uint32_t slot, const std::uint32_t* sources,
                                const extended* weights, std::uint32_t count) {
  if (count < kMinTerms) return;
  for (std::uint32_t k = 0; k < count; ++k) {
    if (!std::isfinite(weights[k])) return;  // inf * 0 is NaN, not a zero
  }
  // Each sum starts on a word of its own; the padding terms are never marked.
  const auto first = static_cast<std::uint32_t>(sources_.size());
  sum_of_[slot] = static_cast<std::uint32_t>(sums_.size());
  sums_.push_back(WideSum{first, count});
  sources_.insert(sources_.end(), sources, sources + count);
  weights_.insert(weights_.end(), weights, weights + count);
  const std::size_t padded = (sources_.size() + 63) / 64 * 64;
  sources_.resize(padded, 0);
  weights_.resize(padded, 0.0L);
}

void SparseSums::Finish() {
  bits_.assign(sources_.size() / 64, 0);
  if (sums_.empty()) return;
  std::vector<std::uint32_t> count(sum_of_.size() + 1, 0);
  for (const WideSum& s : sums_) {
    for (std::uint32_t k = 0; k < s.term_count; ++k) ++count[sources_[s.first_term + k] + 1];
  }
  for (std::size_t s = 1; s < count.size(); ++s) count[s] += count[s - 1];
  mark_begin_ = count;
  marks_.resize(count.back());
  for (const WideSum& s : sums_) {
    for (std::uint32_t k = 0; k < s.term_count; ++k) {
      marks_[count[sources_[s.first_term + k]]++] = s.first_term + k;
    }
  }
}

void SparseSums::MarkAll(const extended* values) {
  std::fill(bits_.begin(), bits_.end(), 0);
  for (const WideSum& s : sums_) {
    for (std::uint32_t k = 0; k < s.term_count; ++k) {
      const std::uint32_t t = s.first_term + k;
      if (values[sources_[t]] != 0) bits_[t / 64] |= std::uint64_t{1} << (t % 64);
    }
  }
}

extended SparseSums::Sum(std::uint32_t slot, const extended* in, std::size_t& terms) const {
  const WideSum& s = sums_[sum_of_[slot]];
  extended sum = 0.0L;
  const std::uint32_t first_word = s.first_term / 64;
  const std::uint32_t words = (s.term_count + 63) / 64;
  for (std::uint32_t w = 0; w < words; ++w) {
    for (std::uint64_t bits = bits_[first_word + w]; bits != 0; bits &= bits - 1) {
      const std::uint32_t t = (first_word + w) * 64 + static_cast<std::uint32_t>(__builtin_ctzll(bits));
      sum = weights_[t] * in[sources_[t]] + sum;
      ++terms;
    }
  }
  return sum;
}

}  // namespace veldor
