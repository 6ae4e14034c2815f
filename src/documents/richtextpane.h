#pragma once
// The read-only rich-text view used for every shipped document.

#include <QAction>
#include <QList>
#include <QPointer>
#include <QTextBrowser>
#include <functional>

class QMenu;
class QUrl;

namespace sunwarden {

class RichTextPane : public QTextBrowser
{
    Q_OBJECT

public:
    // What the pane does each time its text is replaced.
    enum class ChangeRule {
        None,
        // Guidance panes: selects from the second character to the end, indents
        // every paragraph touched by 100 twips each side and keeps that
        // selection; the focus and the reader's view stay where they are.
        IndentAfterFirstCharacter,
        // Conditions of use: selects everything, indents it 100 twips each side,
        // takes the focus and leaves the caret at the start with nothing selected.
        IndentAllCaretAtTop,
    };

    explicit RichTextPane(QWidget *parent = nullptr);

    // Replaces the text with the RTF document in rtf, or, when it is not RTF,
    // empties the pane and returns false with *error set. Either way
    // textReplaced() is emitted once. fileName names the document the bytes
    // were read from (documentFileName()); the pane never reads files itself:
    // the document loader does.
    bool loadRtf(const QByteArray &rtf, QString *error = nullptr, const QString &fileName = QString());
    // Empties the pane; textReplaced() is emitted once.
    void clearText();
    // A sentence for the user when the document shown was read whole but not
    // faithfully (text in a character set this system cannot decode); empty
    // otherwise. Known before textReplaced() is emitted.
    QString readNote() const { return readNote_; }

    QString plainText() const;

    // Selects length characters from start, counted from 0 on plainText();
    // both are clamped to the text.
    void setSelection(int start, int length);
    int selectionStart() const;
    int selectionLength() const;

    // Sets the left and right margins (twips, 15 to the pixel) of every paragraph
    // the selection touches (the caret's paragraph when nothing is selected).
    void setSelectionIndents(int leftTwips, int rightTwips);

    void setChangeRule(ChangeRule rule);
    ChangeRule changeRule() const { return rule_; }

    // Whether a clicked link may be handed to the desktop: http, https and
    // mailto addresses only.
    static bool isOpenableLink(const QUrl &url);

    // Tests replace the desktop's link opener; an empty function restores it.
    using LinkOpener = std::function<void(const QUrl &)>;
    static void setLinkOpenerForTesting(LinkOpener opener);

    // Runs the change rule on the text the pane holds now, as its change event does.
    void applyChangeRule();

    // The file name of the document last loaded; empty when the pane is
    // empty or its text came with no file name.
    QString documentFileName() const { return fileName_; }
    // Whether there is anything to print: some text or a picture.
    bool hasPrintableText() const;
    // The pane's context menu: the standard one plus "Print…", which is
    // enabled only while the pane has something to print and asks for
    // printing through printRequested(). The caller owns the menu.
    QMenu *createContextMenu(const QPoint &position);
    // A window's own action for the context menu, listed after "Print…";
    // the window owns it and decides when it is enabled.
    void addMenuAction(QAction *action);

signals:
    // The pane's change event: emitted once after every replacement of the
    // text (a load, or emptying it), never for selection or indent changes.
    void textReplaced();
    // "Print…" was chosen from the context menu; the window decides what happens.
    void printRequested();

protected:
    // Nothing is ever loaded from outside the document: pictures come with it.
    QVariant loadResource(int type, const QUrl &name) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void openLink(const QUrl &url);
    bool replaceText(const QByteArray &rtf, const QString &fileName, QString *error);

    ChangeRule rule_ = ChangeRule::None;
    QString fileName_;
    QString readNote_;
    QList<QPointer<QAction>> menuActions_;
};

}  // namespace sunwarden
