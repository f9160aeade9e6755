#pragma once

namespace ardevo {

class MyControls;
class MyDialog;
class MyWindow;

// The program's windows, for the layers above the session. They do not own: the frame owns
// the main dialog, which owns the panel.
inline MyDialog* MainDialog = nullptr;
inline MyWindow* MainWindow = nullptr;
inline MyControls* Panel = nullptr;

}  // namespace ardevo
