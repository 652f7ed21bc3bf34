#pragma once

#include "forms/Layout.h"

class TForm1;

// The main window as it is stored: its settings and all of its controls, bottom of the stack first.
const forms::FormSpec<TForm1>& Form1Layout();
