#pragma once
// Printing the document a window shows: "Print…" in its pane's context menu
// and Ctrl+P on the window, both through the print dialog. The printout starts
// with a header that says what the window showed when it was printed.

#include "documents/printout.h"
#include "screens/shell/printjob.h"

class QTextDocument;
class QWidget;

namespace sunwarden {

class RichTextPane;
class ScreenBase;

// Gives a window that shows a document its print action (Ctrl+P, enabled only
// while the pane has something to print) and answers its pane's "Print…".
// Windows without a document pane are left as they are.
void offerPrinting(ScreenBase *window);

// The header for the window's document as the window shows it now.
PrintHeader printHeader(const ScreenBase *window, const RichTextPane *pane);

// Prints the pane's document with the window's header through the print
// dialog; nothing happens when the pane is empty or the dialog is cancelled.
void printPane(ScreenBase *window, RichTextPane *pane);

// The document's own title: its first line with any text on it.
QString documentTitle(const QTextDocument *document);

// Asks the print dialog for a printer set up as the job says and, when the
// user chose to print, has the job draw on it; true when it was drawn. Where
// printing is not available (its module missing) the user is told why.
bool printThroughDialog(const PrintJob &job, QWidget *parent);

// Tests stand in for the print dialog (printjob.h). An empty function restores the dialog.
void setPrintDialogForTesting(PrintDialogRunner runner);

}  // namespace sunwarden
