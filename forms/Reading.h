#pragma once

namespace forms {

// How a label reads to assistive technology.
enum class TReading {
    Read,      // as a label named by its text
    Skip,      // not at all: decoration, or read as part of another control
    Announce,  // as a label, and each text it is given is said by the form's announcer
};

}  // namespace forms
