#pragma once

class QWidget;

namespace sunwarden {

// Gives every interactive control of a window an accessible name (its caption,
// or the text of the label on its row for fields and lists) and a description
// from its tooltip, unless the control already has them.
void nameControls(QWidget *window);

}  // namespace sunwarden
