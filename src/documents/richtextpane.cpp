#include "documents/richtextpane.h"

#include "documents/rtfformat.h"
#include "documents/rtfreader.h"
#include "documents/shellopen.h"
#include "documents/textwarmup.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QScrollBar>
#include <QImage>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QUrl>

#include <algorithm>

namespace sunwarden {

RichTextPane::RichTextPane(QWidget *parent)
    : QTextBrowser(parent)
{
    setReadOnly(true);
    setOpenLinks(false);
    setOpenExternalLinks(false);
    setUndoRedoEnabled(false);
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard
                            | Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    setFocusPolicy(Qt::StrongFocus);
    connect(this, &QTextBrowser::anchorClicked, this, &RichTextPane::openLink);
    connect(this, &RichTextPane::textReplaced, this, &RichTextPane::applyChangeRule);
}

bool RichTextPane::loadRtf(const QByteArray &rtf, QString *error, const QString &fileName)
{
    return replaceText(rtf, fileName, error);
}

bool RichTextPane::replaceText(const QByteArray &rtf, const QString &fileName, QString *error)
{
    // The layout is set aside while the text is built and the change rule
    // indents it: otherwise every paragraph added, and then every paragraph
    // indented, is laid out again. Given its page back, the document is laid
    // out once, as far as the pane shows first and the rest in the background.
    QTextDocument *doc = document();
    const QSizeF page = doc->pageSize();
    doc->setPageSize(QSizeF(0, 0));
    const bool ok = readRtf(rtf, doc, error, &readNote_);
    // Known before the change event, so that whoever it tells can name the document.
    fileName_ = ok ? fileName : QString();
    setTextCursor(QTextCursor(doc));
    emit textReplaced();
    doc->setPageSize(page);
    return ok;
}

void RichTextPane::clearText()
{
    fileName_.clear();
    readNote_.clear();
    document()->clear();
    setTextCursor(QTextCursor(document()));
    emit textReplaced();
}

QString RichTextPane::plainText() const
{
    return document()->toPlainText();
}

void RichTextPane::setSelection(int start, int length)
{
    const int size = int(plainText().size());
    start = std::clamp(start, 0, size);
    length = std::clamp(length, 0, size - start);
    QTextCursor c(document());
    c.setPosition(start);
    c.setPosition(start + length, QTextCursor::KeepAnchor);
    setTextCursor(c);
}

int RichTextPane::selectionStart() const
{
    return textCursor().selectionStart();
}

int RichTextPane::selectionLength() const
{
    const QTextCursor c = textCursor();
    return c.selectionEnd() - c.selectionStart();
}

void RichTextPane::setSelectionIndents(int leftTwips, int rightTwips)
{
    const QTextCursor sel = textCursor();
    const int first = sel.selectionStart();
    const int last = sel.hasSelection() ? sel.selectionEnd() - 1 : first;
    QTextCursor edit(document());
    edit.beginEditBlock();
    for (QTextBlock b = document()->findBlock(first); b.isValid() && b.position() <= last; b = b.next()) {
        QTextBlockFormat f = b.blockFormat();
        f.setLeftMargin(leftTwips / rtf::twipsPerPixel);
        f.setRightMargin(rightTwips / rtf::twipsPerPixel);
        edit.setPosition(b.position());
        edit.setBlockFormat(f);
    }
    edit.endEditBlock();
}

void RichTextPane::setChangeRule(ChangeRule rule)
{
    rule_ = rule;
}

void RichTextPane::applyChangeRule()
{
    const int length = int(plainText().size());
    switch (rule_) {
    case ChangeRule::None:
        break;
    case ChangeRule::IndentAfterFirstCharacter: {
        // The selection runs to the end, but the reader's view stays where it is.
        const int top = verticalScrollBar()->value();
        setSelection(1, length);
        setSelectionIndents(100, 100);
        verticalScrollBar()->setValue(top);
        break;
    }
    case ChangeRule::IndentAllCaretAtTop:
        setSelection(0, length);
        setSelectionIndents(100, 100);
        setFocus();
        setSelection(0, 0);
        break;
    }
}

bool RichTextPane::isOpenableLink(const QUrl &url)
{
    return isOpenableAddress(url);
}

void RichTextPane::setLinkOpenerForTesting(LinkOpener opener)
{
    if (!opener) {
        setWebLinkOpenerForTesting({});
        return;
    }
    setWebLinkOpenerForTesting([opener](const QString &address) { opener(QUrl(address)); });
}

void RichTextPane::openLink(const QUrl &url)
{
    openWebLink(url.toString(QUrl::FullyEncoded));
}

bool RichTextPane::hasPrintableText() const
{
    return !plainText().trimmed().isEmpty();
}

QMenu *RichTextPane::createContextMenu(const QPoint &position)
{
    QMenu *menu = createStandardContextMenu(position);
    QAction *print = menu->addAction(QStringLiteral("Print\u2026"));
    print->setObjectName(QStringLiteral("actionPrint"));
    print->setShortcut(QKeySequence::Print);
    print->setEnabled(hasPrintableText());
    connect(print, &QAction::triggered, this, &RichTextPane::printRequested);
    for (QAction *action : std::as_const(menuActions_))
        if (action)
            menu->addAction(action);
    return menu;
}

void RichTextPane::addMenuAction(QAction *action)
{
    menuActions_.push_back(action);
}

void RichTextPane::contextMenuEvent(QContextMenuEvent *event)
{
    QMenu *menu = createContextMenu(event->pos());
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

void RichTextPane::paintEvent(QPaintEvent *event)
{
    QTextBrowser::paintEvent(event);
    warmTextCachesOnce(viewport());
}

QVariant RichTextPane::loadResource(int type, const QUrl &name)
{
    // Nothing is ever loaded from outside the document: its pictures come with
    // it. The answer must be a valid empty value; given nothing at all,
    // QTextDocument would go on to read a local file named by the address.
    Q_UNUSED(name);
    if (type == QTextDocument::ImageResource)
        return QVariant::fromValue(QImage());
    return QVariant::fromValue(QString());
}

}  // namespace sunwarden
