#pragma once

namespace forms {

// How a label reads to assistive technology.
enum class TReading {
    Read,     // as a label named by its text
    Skip,     // not at all: decoration, or read as part of another control
    IfShown,  // as a label while it has text, not at all while it is empty
};

}  // namespace forms
