#include "engine/held_readers.h"

#include <cmath>
#include <utility>

namespace veldor {
namespace {

// The limit on weights, biases and non-wide values under which no sum of
// kMaxTerms terms can overflow (see the header).
constexpr extended kMagnitudeLimit = 0x1p64L;

bool WithinLimit(extended x) { return std::fabs(x) <= kMagnitudeLimit; }  // false for NaN

bool InUnit(extended x) { return x >= 0 && x <= 1; }  // false for NaN

bool IsPositiveZero(extended x) { return x == 0 && !std::signbit(x); }

}  // namespace

void HeldReaders::Begin(const std::vector<std::uint32_t>& fanout_begin) {
  const std::size_t slots = fanout_begin.empty() ? 0 : fanout_begin.size() - 1;
  wide_of_.assign(slots, kNone);
  reader_of_.assign(slots, kNone);
  wides_.clear();
  readers_.clear();
  terms_.clear();
  links_.clear();
  entries_.clear();
  others_.clear();
  for (std::uint32_t s = 0; s < slots; ++s) {
    if (fanout_begin[s + 1] - fanout_begin[s] >= kWideReaders) {
      wide_of_[s] = static_cast<std::uint32_t>(wides_.size());
      wides_.push_back(Wide{});
    }
  }
}

void HeldReaders::AddPlainTarget(std::uint32_t slot, const std::uint32_t* sources,
                                 const extended* weights, std::uint32_t count, extended bias) {
  if (wides_.empty() || count == 0 || count > kMaxTerms || !WithinLimit(bias)) return;
  bool reads_wide = false;
  for (std::uint32_t k = 0; k < count; ++k) {
    if (!WithinLimit(weights[k])) return;
    reads_wide = reads_wide || wide_of_[sources[k]] != kNone;
  }
  if (!reads_wide) return;
  const auto reader = static_cast<std::uint32_t>(readers_.size());
  reader_of_[slot] = reader;
  readers_.push_back(Reader{slot, static_cast<std::uint32_t>(terms_.size()), count, false, bias});
  for (std::uint32_t k = 0; k < count; ++k) {
    std::uint32_t link = kNone;
    if (wide_of_[sources[k]] != kNone) {
      link = static_cast<std::uint32_t>(links_.size());
      links_.push_back(Link{reader, kNone});
    }
    terms_.push_back(Term{sources[k], link, weights[k]});
  }
}

// Lays out each wide slot's readers: first those never held, then the
// entries of those that may be, all live.
void HeldReaders::Finish(const std::vector<std::uint32_t>& fanout_begin,
                         const std::vector<std::uint32_t>& fanout) {
  std::vector<std::uint32_t> entry_count(wides_.size(), 0);
  for (const Term& t : terms_) {
    if (t.link != kNone) ++entry_count[wide_of_[t.source]];
  }
  std::uint32_t at = 0;
  for (std::size_t w = 0; w < wides_.size(); ++w) {
    wides_[w].begin = wides_[w].live_end = at;
    at += entry_count[w];
    wides_[w].end = at;
  }
  entries_.resize(at);
  std::vector<std::uint32_t> fill(wides_.size());
  for (std::size_t w = 0; w < wides_.size(); ++w) fill[w] = wides_[w].begin;
  for (const Term& t : terms_) {
    if (t.link == kNone) continue;
    const std::uint32_t place = fill[wide_of_[t.source]]++;
    entries_[place] = Entry{readers_[links_[t.link].reader].slot, t.link};
    links_[t.link].at = place;
  }
  for (std::uint32_t s = 0; s < wide_of_.size(); ++s) {
    if (wide_of_[s] == kNone) continue;
    Wide& w = wides_[wide_of_[s]];
    w.live_end = w.end;
    w.others_begin = static_cast<std::uint32_t>(others_.size());
    for (std::uint32_t i = fanout_begin[s]; i < fanout_begin[s + 1]; ++i) {
      if (reader_of_[fanout[i]] == kNone) others_.push_back(fanout[i]);
    }
    w.others_end = static_cast<std::uint32_t>(others_.size());
  }
}

void HeldReaders::ReleaseAll() {
  for (Wide& w : wides_) w.live_end = w.end;
  for (Reader& r : readers_) r.held = false;
}

void HeldReaders::JudgeReader(std::uint32_t index, const extended* in, extended value) {
  Reader& reader = readers_[index];
  const bool low = IsPositiveZero(value);
  if (!low && value != 1) return Release(reader);
  // The sum at its most (for a low value) or its least (for 1): each wide
  // term at the end of [0, 1] that pushes it that way.
  extended bound = 0.0L;
  const Term* term = terms_.data() + reader.first_term;
  for (std::uint32_t k = 0; k < reader.term_count; ++k, ++term) {
    const extended v = in[term->source];
    extended at = v;
    if (term->link != kNone) {
      if (!InUnit(v)) return Release(reader);
      at = (term->weight > 0) == low ? 1.0L : 0.0L;
    } else if (!WithinLimit(v)) {
      return Release(reader);
    }
    bound = term->weight * at + bound;
  }
  bound = bound + reader.bias;
  if (low ? bound <= 0 : bound >= 1) {
    Hold(reader);
  } else {
    Release(reader);
  }
}

void HeldReaders::Hold(Reader& reader) {
  if (reader.held) return;
  reader.held = true;
  const Term* term = terms_.data() + reader.first_term;
  for (std::uint32_t k = 0; k < reader.term_count; ++k, ++term) {
    if (term->link == kNone) continue;
    Wide& w = wides_[wide_of_[term->source]];
    const std::uint32_t at = links_[term->link].at;
    if (at >= w.live_end) continue;
    Swap(at, --w.live_end);
  }
}

void HeldReaders::Release(Reader& reader) {
  if (!reader.held) return;
  reader.held = false;
  const Term* term = terms_.data() + reader.first_term;
  for (std::uint32_t k = 0; k < reader.term_count; ++k, ++term) {
    if (term->link == kNone) continue;
    Wide& w = wides_[wide_of_[term->source]];
    const std::uint32_t at = links_[term->link].at;
    if (at < w.live_end) continue;
    Swap(at, w.live_end++);
  }
}

void HeldReaders::Swap(std::uint32_t a, std::uint32_t b) {
  if (a == b) return;
  std::swap(entries_[a], entries_[b]);
  links_[entries_[a].link].at = a;
  links_[entries_[b].link].at = b;
}

}  // namespace veldor
