#pragma once
// A printout on its way to the print dialog, as the windows hand it to the
// print module. The module (printmodule.cpp) is the only code of the program
// that links Qt Print Support: it is loaded the first time something is
// printed, so the program starts without it.

#include <QMarginsF>
#include <QPageLayout>
#include <QString>

#include <functional>
#include <optional>

class QPagedPaintDevice;
class QPrinter;
class QWidget;

namespace sunwarden {

struct PrintJob {
    QString documentName;  // the name the printer's queue shows
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    std::optional<QMarginsF> marginsMm;  // the page's margins in millimetres; the printer's own when empty
    // Draws the printout on the printer the user chose, once they chose to print.
    std::function<void(QPagedPaintDevice &printer)> draw;
};

// Tests stand in for the print dialog: the function sets the printer up and
// says whether to print.
using PrintDialogRunner = std::function<bool(QPrinter &printer, QWidget *parent)>;

// The module's entry: `bool sunwardenPrint(const PrintJob *job, QWidget *parent,
// const PrintDialogRunner *dialog)`, true when the job was printed; the print
// dialog is asked unless `dialog` is a stand-in.
inline constexpr const char *kPrintModule = "sunwarden_print";
inline constexpr const char *kPrintModuleEntry = "sunwardenPrint";
using PrintModuleEntry = bool (*)(const PrintJob *job, QWidget *parent, const PrintDialogRunner *dialog);

}  // namespace sunwarden
