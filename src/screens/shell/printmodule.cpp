// The print module: the print dialog and the printer.

#include "screens/shell/printjob.h"

#include <QPrintDialog>
#include <QPrinter>

extern "C" Q_DECL_EXPORT bool sunwardenPrint(const sunwarden::PrintJob *job, QWidget *parent,
                                             const sunwarden::PrintDialogRunner *dialog)
{
    if (!job || !job->draw)
        return false;
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(job->documentName);
    printer.setPageOrientation(job->orientation);
    if (job->marginsMm)
        printer.setPageMargins(*job->marginsMm, QPageLayout::Millimeter);
    bool chosen = false;
    if (dialog && *dialog) {
        chosen = (*dialog)(printer, parent);
    } else {
        QPrintDialog ask(&printer, parent);
        ask.setOption(QAbstractPrintDialog::PrintSelection, false);
        chosen = ask.exec() == QDialog::Accepted;
    }
    if (!chosen)
        return false;
    job->draw(printer);
    return true;
}
