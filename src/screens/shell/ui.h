#pragma once
// Building blocks shared by every window: twips geometry, the mapped fonts,
// the colours, and the standard controls placed the way the screens lay them out.

#include "documents/rtfformat.h"

#include <QColor>
#include <QFont>
#include <QIcon>
#include <QRect>
#include <QStringList>

#include <functional>
#include <initializer_list>
#include <span>
#include <string_view>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

class QAbstractItemModel;
class QTableView;

class QFormLayout;

namespace sunwarden::ui {

// Twips to device-independent pixels, to the nearest pixel.
constexpr int px(int twips)
{
    constexpr int perPixel = static_cast<int>(rtf::twipsPerPixel);
    static_assert(perPixel == rtf::twipsPerPixel, "a whole number of twips per pixel");
    return (twips + perPixel / 2) / perPixel;
}
QRect twips(int left, int top, int width, int height);

// The Windows fonts the layouts name. Each asks first for the free family
// with the same metrics (installed with the program on Linux), then for the
// Windows face the layout was drawn with and its macOS stand-in, so the layout
// holds on every platform.
enum class Face { MsSansSerif, Arial, ComicSansMs, Verdana };
QStringList familiesFor(Face face);
// The first family asked for.
QString familyFor(Face face);
QFont font(Face face, double points, bool bold);
// The common control font: MS Sans Serif at the given size.
QFont sans(double points, bool bold = true);

// Colours, as the layouts give them (&H00BBGGRR&).
QColor fromBgr(unsigned bgr);
inline const QColor kInputBlue = fromBgr(0x00FFC0C0);
inline const QColor kResultPink = fromBgr(0x00C0C0FF);
inline const QColor kDarkRed = fromBgr(0x000000C0);
inline const QColor kDarkPurple = fromBgr(0x00400040);
inline const QColor kMaroon = fromBgr(0x00000080);

// How a window is framed.
enum class WindowFrame {
    Borderless,                // no caption, no buttons, not in the taskbar (start-up screen)
    CaptionOnlyFixed,          // caption, no buttons, fixed size, not in the taskbar (about box)
    MinimiseAndClose,          // caption, minimise and close boxes; sizable, controls stay in place
    MinimiseMaximiseAndClose,  // the same with a maximise box
    FixedMinimiseAndClose,     // caption, minimise and close boxes, fixed size
    FixedCloseOnly,            // caption and close box only, fixed size
};

// Gives the window its frame and the size of its client area (twips), and
// centres it on the screen.
void frameWindow(QWidget *window, WindowFrame frame, int widthTwips, int heightTwips);
// Sets the size of the window's client area (twips) and centres it on the screen.
void sizeAndCentre(QWidget *window, int widthTwips, int heightTwips);

QLabel *label(QWidget *parent, const char *name, const QString &text, const QRect &rect, const QFont &font);
// A row of a form in the windows of our own: the caption (with its & key)
// as the field's label and, without the &, its accessible name.
void formRow(QFormLayout *form, const QString &caption, QWidget *field);
// A two-line caption whose run of blanks stands for the line break: it shows
// on two lines whatever the font's width, and keeps its one-line text as its
// accessible name.
QLabel *twoLineLabel(QWidget *parent, const char *name, const QString &caption, const QRect &rect,
                     const QFont &font);

enum class FieldKind {
    Input,          // light blue, typed, numeric key filter
    InputReadOnly,  // light blue, written by a list pick
    Result,         // pink, read-only
    Plain,          // white, read-only (sport name)
    Hidden,         // never shown, written by the program
};
QLineEdit *field(QWidget *parent, const char *name, const QRect &rect, FieldKind kind, const QFont &font,
                 int maxLength = 0);

// A picture of the program's emblem, scaled to the rectangle.
QLabel *emblem(QWidget *parent, const char *name, const QRect &rect);

// The emblem as drawn at build time, a square of the size at the pixel ratio;
// null for a size not drawn then (those are drawn from the SVG).
QPixmap preDrawnEmblem(QSize size, qreal ratio);
// The application icon.
QIcon appIcon();

QPushButton *button(QWidget *parent, const char *name, const QString &text, const QRect &rect, const QFont &font);
// The same for a button of the caller's own kind, already made with its text.
QPushButton *placeButton(QPushButton *b, const char *name, const QRect &rect, const QFont &font);

enum class ListKind {
    NoTyping,  // shows a prompt until an item is picked; typing is swallowed
    FreeText,  // an editable text part whose typing changes only what it shows
    PickOnly,  // items only, no prompt
};
QComboBox *list(QWidget *parent, const char *name, const QRect &rect, const QFont &font, ListKind kind,
                const QStringList &items, const QString &prompt = {});

// A table to read and pick rows from: not editable, whole rows selected one
// at a time, no row numbers, rows of one height, lines unwrapped, the last
// column stretched.
QTableView *readOnlyTable(QWidget *parent, const char *name, const QString &accessibleName,
                          QAbstractItemModel *model);

// A label of wrapped text that works out its sizes (its size hint, its
// minimum, its height for a width) once for each text, font and set of
// bounds, and answers again from what it worked out: a layout asks for them
// many times over. The sizes are the plain label's.
QLabel *wrappedLabel(QWidget *parent, const char *name);

// The cloud-cover and time-of-day items, in list order.
QStringList skyItemTexts();
QStringList timeItemTexts();
// Every pick in a cloud-cover (time-of-day) list, also of the item already
// shown, writes the item's sky index (time factor) into the field as plain
// text; an item that is not in the table leaves the field as it was.
void writeSkyIndexOnPick(QComboBox *list, QLineEdit *skyField);
void writeTimeFactorOnPick(QComboBox *list, QLineEdit *timeField);
// The same for one pick, as the program makes it.
void writeSkyIndex(QComboBox *list, int index, QLineEdit *skyField);

QStringList toStrings(std::span<const std::string_view> items);
QString toQString(std::string_view text);
std::string toStd(const QString &text);

// Writes a text into a field, as every result reaches the screen; the field's
// maximum length cuts it.
void write(QLineEdit *field, std::string_view text);

// Tab order of the given widgets, first to last.
void tabOrder(std::initializer_list<QWidget *> widgets);

// Empties each field in order.
void clearFields(std::initializer_list<QLineEdit *> fields);

// Runs work once the events already waiting have been delivered, the repaint
// of what has changed among them (Qt sends that last, and this after it): for
// what the user need not wait for, such as writing a file. The work goes with
// context: it does not run if context is gone.
void afterRepaint(QObject *context, std::function<void()> work);

}  // namespace sunwarden::ui
