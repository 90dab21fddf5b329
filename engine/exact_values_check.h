// For tests: two nets hold the same values, all 10 bytes of each (so a NaN's
// payload and a zero's sign count).
#ifndef VELDOR_ENGINE_EXACT_VALUES_CHECK_H_
#define VELDOR_ENGINE_EXACT_VALUES_CHECK_H_

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/net.h"

namespace veldor {

inline ::testing::AssertionResult SameValueBits(const Net& a, const Net& b) {
  if (a.neuron_count() != b.neuron_count()) {
    return ::testing::AssertionFailure() << "neuron counts differ";
  }
  for (int i = 1; i <= a.neuron_count(); ++i) {
    const extended x = a.NeuronAt(i).value, y = b.NeuronAt(i).value;
    if (std::memcmp(&x, &y, 10) != 0) {
      return ::testing::AssertionFailure()
             << "neuron " << i << " (" << a.NeuronAt(i).name << "): " << x << " against " << y;
    }
  }
  return ::testing::AssertionSuccess();
}

}  // namespace veldor

#endif  // VELDOR_ENGINE_EXACT_VALUES_CHECK_H_
