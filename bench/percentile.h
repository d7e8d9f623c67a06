// The value below which a share of the figures lie, for the benchmarks' medians and tails.
#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

namespace bench {

// The value at that share (0 to 1) of the sorted figures, 0 for none.
inline double Percentile(std::vector<double> values, double share) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const std::size_t index = std::min(
        values.size() - 1, static_cast<std::size_t>(share * static_cast<double>(values.size())));
    return values[index];
}

}  // namespace bench
