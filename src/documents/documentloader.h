#pragma once
// Loads a shipped document into a pane.

#include <string_view>

namespace sunwarden {

class RichTextPane;

// Reads the document called name (one of the sunwarden::docs constants) from the
// documents folder anew and replaces the pane's whole text with it; the pane's
// change event is raised once. When the document is missing, unreadable or not
// RTF the pane is emptied (so nothing stale stays on show), the user is told
// which document could not be opened, and false is returned.
bool loadDocument(RichTextPane *pane, std::string_view name);

}  // namespace sunwarden
