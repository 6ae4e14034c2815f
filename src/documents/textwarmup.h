#pragma once
// The first guidance page a process shows costs more than the next one: the
// faces it uses are found and opened, their shaping set up and their glyphs
// drawn for the first time. Done once while the program is idle, after a pane
// first appears, that work is off the path of the first click.

#include <QList>

#include <functional>

class QFont;
class QString;
class QWidget;

namespace sunwarden {

// Once per process, a quarter of a second after the pane is first painted: lays out and
// draws a guidance page off screen, as the pane would show it (its font, its
// width, its screen's pixel ratio). Nothing is shown, and nothing is said
// when the page cannot be read.
void warmTextCachesOnce(QWidget *pane);

// Draws the characters off screen in each face, at each fraction of a pixel
// Qt may place a glyph at, so that their shapes are drawn and kept before a
// window first shows text in those faces. Nothing is shown.
void drawGlyphsOffScreen(const QList<QFont> &faces, const QString &characters, qreal ratio);

// Once in a process for each kind of window (its object name), a moment
// after the window first shows: draws the glyphs of the faces given, in the
// characters below, at the window's pixel ratio. The timer goes with the
// window, fired or not.
void drawGlyphsSoon(QWidget *window, std::function<QList<QFont>()> faces);

// The characters the windows' texts are made of: the printable ASCII ones and
// the few others they show (degree, squared, dash, ellipsis, apostrophe).
QString windowCharacters();

}  // namespace sunwarden
