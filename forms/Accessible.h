#pragma once

namespace forms {

// Lets Qt build the form layer's accessible objects: a form reads as a window named by its
// accessible name, with its controls in reading order (forms/ReadingOrder.h) and its announcer
// last; a panel the same way. The one unit that knows every control of the layer. Qt only asks for
// them once an assistive technology is active.
void InstallAccessibility();

}  // namespace forms
