#pragma once

#include "forms/Layout.h"

// The main window as it is stored: its settings and all of its controls, bottom of the stack first.
const forms::FormSpec& Form1Layout();
