#pragma once

namespace rt {

// One laid-out line of a text field, in the field's coordinates.
struct TextLineMetrics {
    double x {0};
    double width {0};
    double height {0};
    double ascent {0};
    double descent {0};
    double leading {0};
};

} // namespace rt
