#include "screens/shell/ui.h"

#include "models/classic/corrections.h"
#include "models/core/numeric.h"
#include "screens/shell/keyfilters.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QAbstractItemDelegate>
#include <QHash>
#include <QHeaderView>
#include <QSet>
#include <QStyle>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextOption>
#include <QStyleOptionViewItem>
#include <QTableView>
#include <QGuiApplication>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QImage>
#include <QPixmap>
#include <QPixmapCache>
#include <QPushButton>
#include <QRegularExpression>
#include <QResource>
#include <QScreen>
#include <QValidator>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <memory>

namespace sunwarden::ui {

QRect twips(int left, int top, int width, int height)
{
    return QRect(px(left), px(top), px(width), px(height));
}

QStringList familiesFor(Face face)
{
    switch (face) {
    case Face::MsSansSerif:
        return {QStringLiteral("Liberation Sans"), QStringLiteral("Microsoft Sans Serif"),
                QStringLiteral("MS Sans Serif"), QStringLiteral("Arial"), QStringLiteral("Helvetica")};
    case Face::Arial:
        return {QStringLiteral("Liberation Sans"), QStringLiteral("Arial"), QStringLiteral("Helvetica")};
    case Face::ComicSansMs:
        return {QStringLiteral("Comic Neue"), QStringLiteral("Comic Sans MS"), QStringLiteral("Chalkboard")};
    case Face::Verdana:
        return {QStringLiteral("DejaVu Sans"), QStringLiteral("Verdana")};
    }
    return {};
}

QString familyFor(Face face)
{
    return familiesFor(face).value(0);
}

QFont font(Face face, double points, bool bold)
{
    QFont f;
    f.setFamilies(familiesFor(face));
    f.setStyleHint(face == Face::ComicSansMs ? QFont::Cursive : QFont::SansSerif);
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}

QFont sans(double points, bool bold)
{
    return font(Face::MsSansSerif, points, bold);
}

QColor fromBgr(unsigned bgr)
{
    return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}

void sizeAndCentre(QWidget *window, int widthTwips, int heightTwips)
{
    window->resize(px(widthTwips), px(heightTwips));
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        window->move(area.center() - QPoint(window->width() / 2, window->height() / 2));
    }
}

void frameWindow(QWidget *window, WindowFrame frame, int widthTwips, int heightTwips)
{
    constexpr Qt::WindowFlags captioned =
        Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint;
    Qt::WindowFlags flags;
    bool fixedSize = true;
    switch (frame) {
    case WindowFrame::Borderless:
        flags = Qt::Tool | Qt::FramelessWindowHint;
        fixedSize = false;
        break;
    case WindowFrame::CaptionOnlyFixed:
        flags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
        break;
    case WindowFrame::MinimiseAndClose:
        flags = captioned | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint;
        fixedSize = false;
        break;
    case WindowFrame::MinimiseMaximiseAndClose:
        flags = captioned | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint;
        fixedSize = false;
        break;
    case WindowFrame::FixedMinimiseAndClose:
        flags = captioned | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint;
        break;
    case WindowFrame::FixedCloseOnly:
        flags = captioned | Qt::WindowCloseButtonHint;
        break;
    }
    window->setWindowFlags(flags);
    sizeAndCentre(window, widthTwips, heightTwips);
    if (fixedSize)
        window->setFixedSize(window->size());
}

void formRow(QFormLayout *form, const QString &caption, QWidget *field)
{
    auto *label = new QLabel(caption);
    label->setBuddy(field);
    field->setAccessibleName(QString(caption).remove(QLatin1Char('&')));
    form->addRow(label, field);
}

QLabel *label(QWidget *parent, const char *name, const QString &text, const QRect &rect, const QFont &font)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setGeometry(rect);
    l->setFont(font);
    return l;
}

QLabel *twoLineLabel(QWidget *parent, const char *name, const QString &caption, const QRect &rect,
                     const QFont &font)
{
    QString shown = caption;
    static const QRegularExpression blanks(QStringLiteral(" {2,}"));
    shown.replace(blanks, QStringLiteral("\n"));
    auto *l = label(parent, name, shown, rect, font);
    l->setAccessibleName(caption.simplified());
    return l;
}

QLineEdit *field(QWidget *parent, const char *name, const QRect &rect, FieldKind kind, const QFont &font, int maxLength)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setGeometry(rect);
    e->setFont(font);
    e->setAlignment(Qt::AlignCenter);
    if (maxLength > 0)
        e->setMaxLength(maxLength);
    QColor background = Qt::white;
    switch (kind) {
    case FieldKind::Input:
        background = kInputBlue;
        NumericKeyFilter::install(e);
        break;
    case FieldKind::InputReadOnly:
        background = kInputBlue;
        e->setReadOnly(true);
        break;
    case FieldKind::Result:
        background = kResultPink;
        e->setReadOnly(true);
        break;
    case FieldKind::Plain:
        e->setReadOnly(true);
        break;
    case FieldKind::Hidden:
        e->setReadOnly(true);
        e->hide();
        break;
    }
    QPalette pal = e->palette();
    pal.setColor(QPalette::Base, background);
    pal.setColor(QPalette::Text, Qt::black);
    e->setPalette(pal);
    return e;
}

namespace {

// The emblem's picture, shared by the emblems on show and gone with the last
// of them, so nothing drawn from it outlives the application.
std::shared_ptr<const QIcon> emblemIcon()
{
    static std::weak_ptr<const QIcon> shared;
    std::shared_ptr<const QIcon> icon = shared.lock();
    if (!icon) {
        icon = std::make_shared<const QIcon>(QStringLiteral(":/emblem.svg"));
        shared = icon;
    }
    return icon;
}

}  // namespace

QPixmap preDrawnEmblem(QSize size, qreal ratio)
{
    const qreal pixels = size.width() * ratio;
    if (size.width() != size.height() || pixels != std::round(pixels))
        return {};
    const int side = qRound(pixels);
    // One picture for every emblem of the size on show, kept in Qt's pixmap
    // cache (emptied with the application).
    const QString key = QStringLiteral("sunwarden-emblem-%1").arg(side);
    QPixmap picture;
    if (QPixmapCache::find(key, &picture)) {
        picture.setDevicePixelRatio(ratio);  // a copy only at another ratio
        return picture;
    }
    // The build stores the picture's pixels as they are, uncompressed, so they
    // are used where they lie, with no image reader.
    const QResource stored(QStringLiteral(":/emblem-%1.rgba").arg(side));
    const qint64 bytes = qint64(side) * side * 4;
    if (!stored.isValid() || stored.compressionAlgorithm() != QResource::NoCompression || stored.size() != bytes)
        return {};
    const QImage pixels32(stored.data(), side, side, side * 4, QImage::Format_RGBA8888_Premultiplied);
    picture = QPixmap::fromImage(pixels32);  // a copy: the stored bytes are read-only
    picture.setDevicePixelRatio(ratio);
    QPixmapCache::insert(key, picture);
    return picture;
}

namespace {

// A picture of the emblem, drawn when it is first painted, so opening a window
// never waits for it, and drawn again for the pixel ratio of the screen it is
// on: a window moved to a high-DPI screen shows it sharp. The sizes the
// start-up screen shows come drawn already, so the program starts without the
// SVG library; every other size is drawn from the SVG.
class EmblemLabel : public QLabel {
public:
    using QLabel::QLabel;

protected:
    void paintEvent(QPaintEvent *event) override
    {
        const qreal ratio = devicePixelRatioF();
        if (!drawn_ || drawnSize_ != size() || drawnRatio_ != ratio) {
            drawn_ = true;
            drawnSize_ = size();
            drawnRatio_ = ratio;
            QPixmap picture = preDrawnEmblem(drawnSize_, ratio);
            if (picture.isNull()) {
                if (!icon_)
                    icon_ = emblemIcon();
                picture = icon_->pixmap(drawnSize_, ratio);
            }
            setPixmap(picture);
        }
        QLabel::paintEvent(event);
    }

private:
    std::shared_ptr<const QIcon> icon_;
    bool drawn_ = false;
    QSize drawnSize_;
    qreal drawnRatio_ = 0;
};

}  // namespace

QLabel *emblem(QWidget *parent, const char *name, const QRect &rect)
{
    auto *l = new EmblemLabel(parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setGeometry(rect);
    l->setAlignment(Qt::AlignCenter);
    return l;
}

QIcon appIcon()
{
    return QIcon(QStringLiteral(":/sunwarden.svg"));
}

QPushButton *button(QWidget *parent, const char *name, const QString &text, const QRect &rect, const QFont &font)
{
    return placeButton(new QPushButton(text, parent), name, rect, font);
}

QPushButton *placeButton(QPushButton *b, const char *name, const QRect &rect, const QFont &font)
{
    b->setObjectName(QString::fromLatin1(name));
    b->setGeometry(rect);
    b->setFont(font);
    b->setAutoDefault(false);
    return b;
}

namespace {

class WheelBlocker : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        return event->type() == QEvent::Wheel || QObject::eventFilter(watched, event);
    }
};

// A list takes typed text as a pick only when the line edit reports its
// editing finished (Return, or the focus leaving) with text that names an
// item. A line edit reports that only for text its validator accepts, so text
// naming an item is held short of acceptable: it can still be typed and shown,
// but Return and leaving the list pick nothing.
class NoPickByTyping : public QValidator {
public:
    explicit NoPickByTyping(QComboBox *list) : QValidator(list), list_(list) {}

    State validate(QString &input, int &) const override
    {
        for (int i = 0; i < list_->count(); ++i)
            if (list_->itemText(i).compare(input, Qt::CaseInsensitive) == 0)
                return Intermediate;
        return Acceptable;
    }

private:
    const QComboBox *list_;
};

}  // namespace

QComboBox *list(QWidget *parent, const char *name, const QRect &rect, const QFont &font, ListKind kind,
                const QStringList &items, const QString &prompt)
{
    auto *c = new QComboBox(parent);
    c->setObjectName(QString::fromLatin1(name));
    c->setGeometry(rect);
    c->setFont(font);
    c->setMaxVisibleItems(15);
    switch (kind) {
    case ListKind::NoTyping: {
        c->addItems(items);
        c->setPlaceholderText(prompt);
        c->setCurrentIndex(-1);
        NoTypingKeyFilter::install(c);
        // The prompt reads like an item, not like a greyed-out hint.
        QPalette pal = c->palette();
        for (auto group : {QPalette::Active, QPalette::Inactive})
            pal.setColor(group, QPalette::PlaceholderText, pal.color(group, QPalette::ButtonText));
        c->setPalette(pal);
        break;
    }
    case ListKind::FreeText:
        c->setEditable(true);
        c->setInsertPolicy(QComboBox::NoInsert);
        c->setDuplicatesEnabled(true);  // Enter on a typed item text picks nothing
        c->addItems(items);
        c->setCompleter(nullptr);
        // Text typed into the box never counts as a pick, not even when it
        // matches an item and editing ends.
        c->setValidator(new NoPickByTyping(c));
        c->setCurrentIndex(-1);
        c->setEditText(prompt);
        break;
    case ListKind::PickOnly:
        c->addItems(items);
        break;
    }
    // A wheel turned over a closed list would pick items (and open documents
    // or windows) as the pointer passes; only clicks and keys pick.
    c->installEventFilter(new WheelBlocker(c));
    return c;
}

namespace {

// What a label's sizes depend on besides its width.
struct LabelBounds {
    QString text;
    QString font;
    int dpi = 0;
    int format = 0, interaction = 0;
    QSize minimum, maximum;
    QMargins contents;
    int frame = 0, margin = 0, indent = 0;
    int alignment = 0;
    bool wrap = false;
    Qt::LayoutDirection direction = Qt::LeftToRight;
    bool operator==(const LabelBounds &) const = default;
};

// What Qt's own label works its two sizes out again after: its text and the
// way it is drawn, not its smallest or largest size.
struct HintBounds {
    QString text;
    QString font;
    int format = 0;
    QMargins contents;
    int frame = 0, margin = 0, indent = 0;
    int alignment = 0;
    bool wrap = false;
    QSizePolicy policy;
    bool operator==(const HintBounds &) const = default;
};

class WrappedLabel : public QLabel {
public:
    using QLabel::QLabel;

    QSize sizeHint() const override
    {
        if (workOutApart())
            return apartHint_;
        refresh();
        if (!hint_.isValid())
            hint_ = QLabel::sizeHint();
        return hint_;
    }
    QSize minimumSizeHint() const override
    {
        if (workOutApart())
            return apartMinimum_;
        refresh();
        if (!minimumHint_.isValid())
            minimumHint_ = QLabel::minimumSizeHint();
        return minimumHint_;
    }
    int heightForWidth(int width) const override
    {
        refresh();
        const auto known = heights_.constFind(width);
        if (known != heights_.cend())
            return *known;
        if (heights_.size() > 32)
            heights_.clear();
        const int height = measuredApart() ? sizeForWidth(width).height() : QLabel::heightForWidth(width);
        heights_.insert(width, height);
        return height;
    }

private:
    // Forgets what was worked out when anything it depends on has changed.
    void refresh() const
    {
        LabelBounds now{text(),          font().key(),      logicalDpiY(),     int(textFormat()),
                        int(textInteractionFlags()), minimumSize(), maximumSize(), contentsMargins(),
                        frameWidth(),    margin(),          indent(),          int(alignment()),
                        wordWrap(),      layoutDirection()};
        if (now == bounds_ && sizePolicy() == policy_)
            return;
        bounds_ = std::move(now);
        policy_ = sizePolicy();
        hint_ = minimumHint_ = QSize();
        heights_.clear();
        copyStale_ = true;
    }

    // Whether the label's two sizes are the ones measured here. They are
    // worked out when Qt's label would work its own out, at the first question
    // after a change of text or drawing, and kept as long as Qt keeps its own.
    bool workOutApart() const
    {
        ensurePolished();
        HintBounds now{text(),       font().key(), int(textFormat()), contentsMargins(), frameWidth(),
                       margin(),     indent(),     int(alignment()),  wordWrap(),        sizePolicy()};
        if (hintsKnown_ && now == hintBounds_)
            return apart_;
        hintBounds_ = std::move(now);
        hintsKnown_ = true;
        apart_ = measuredApart();
        if (apart_) {
            refresh();
            // As Qt does: the pleasing size, then one line's height and the
            // longest word's width.
            apartHint_ = sizeForWidth(-1);
            apartMinimum_ = QSize(sizeForWidth(0).width(),
                                  std::min(sizeForWidth(QWIDGETSIZE_MAX).height(), apartHint_.height()));
        }
        return apart_;
    }

    // A selectable label's text is a document of its own, and Qt measures it
    // by laying that document out at the width asked and then again at the
    // width it had, three widths for the label's sizes and two layouts each
    // time. Such a label is measured here on a copy of its document, set up
    // as Qt sets up the label's and left at the last width asked: the same
    // sizes at one layout each.
    bool measuredApart() const
    {
        return wordWrap() && textFormat() == Qt::PlainText && !text().isEmpty() && !buddy() &&
               (textInteractionFlags() & (Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard));
    }

    // A new document for each text, set up before it is laid out, so that its
    // first layout is the one the pleasing size starts from.
    QTextDocument &copy() const
    {
        if (copyStale_ || !copy_) {
            copyStale_ = false;
            copy_ = std::make_unique<QTextDocument>();
            copy_->setUndoRedoEnabled(false);
            copy_->setDefaultFont(font());
            copy_->setDocumentMargin(0);
            QTextOption option = copy_->defaultTextOption();
            option.setAlignment(alignment() | Qt::Alignment(Qt::TextWordWrap));
            option.setWrapMode(QTextOption::WordWrap);
            copy_->setDefaultTextOption(option);
            copy_->setTextWidth(QFontMetrics(copy_->defaultFont()).horizontalAdvance(QLatin1Char('x')) * 80);
            copy_->setPlainText(text());
        }
        return *copy_;
    }

    // The size of the label at a width (-1: the width Qt finds pleasing), as
    // QLabel works it out for a wrapped document.
    QSize sizeForWidth(int width) const
    {
        if (minimumWidth() > 0)
            width = std::max(width, minimumWidth());
        const QMargins m = contentsMargins();
        const QSize margins(m.left() + m.right(), m.top() + m.bottom());
        int hextra = 2 * margin();
        int vextra = hextra;
        const Qt::Alignment align = QStyle::visualAlignment(Qt::LayoutDirectionAuto, alignment());
        int indentation = indent();
        if (indentation < 0 && frameWidth())
            indentation = fontMetrics().horizontalAdvance(QLatin1Char('x')) - margin() * 2;
        if (indentation > 0) {
            if (align & (Qt::AlignLeft | Qt::AlignRight))
                hextra += indentation;
            if (align & (Qt::AlignTop | Qt::AlignBottom))
                vextra += indentation;
        }
        QTextDocument &document = copy();
        if (width >= 0)
            document.setTextWidth(std::max(width - hextra - margins.width(), 0));
        else
            document.adjustSize();
        const QSizeF size = document.size();
        const QSize text(int(std::ceil(size.width())), int(std::ceil(size.height())));
        return (QSize(text.width() + hextra, text.height() + vextra) + margins).expandedTo(minimumSize());
    }

    mutable LabelBounds bounds_;
    mutable QSizePolicy policy_;
    mutable QSize hint_, minimumHint_;
    mutable QHash<int, int> heights_;
    mutable std::unique_ptr<QTextDocument> copy_;
    mutable bool copyStale_ = true;
    mutable HintBounds hintBounds_;
    mutable bool hintsKnown_ = false, apart_ = false;
    mutable QSize apartHint_, apartMinimum_;
};

// A table whose columns fit their contents measuring each distinct text of a
// column once: a column of many rows and few texts (an hour's action, a
// hazard) is fitted at the cost of its few texts. The widths are those the
// plain table gives.
class TextTable : public QTableView {
public:
    using QTableView::QTableView;

    int sizeHintForColumn(int column) const override
    {
        if (!model())
            return -1;
        ensurePolished();
        QStyleOptionViewItem option;
        initViewItemOption(&option);
        // As many rows as the header's precision allows (all when it is negative).
        const int precision = horizontalHeader()->resizeContentsPrecision();
        int rows = model()->rowCount(rootIndex());
        if (precision >= 0)
            rows = std::min(rows, std::max(precision, 1));
        QSet<QString> measured;
        int hint = 0;
        for (int row = 0; row < rows; ++row) {
            if (isRowHidden(row))
                continue;
            const QModelIndex index = model()->index(row, column, rootIndex());
            // The same text in the same font and with the same picture is as wide.
            const QVariant font = index.data(Qt::FontRole);
            QString key = index.data(Qt::DisplayRole).toString();
            key += QChar(0) + (font.isValid() ? font.value<QFont>().key() : QString());
            key += QChar(0) + QString::number(index.data(Qt::DecorationRole).isValid());
            if (measured.contains(key))
                continue;
            measured.insert(key);
            hint = std::max(hint, itemDelegateForIndex(index)->sizeHint(option, index).width());
        }
        return showGrid() ? hint + 1 : hint;
    }
};

}  // namespace

QLabel *wrappedLabel(QWidget *parent, const char *name)
{
    auto *label = new WrappedLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setWordWrap(true);
    return label;
}

QTableView *readOnlyTable(QWidget *parent, const char *name, const QString &accessibleName,
                          QAbstractItemModel *model)
{
    auto *table = new TextTable(parent);
    table->setObjectName(QString::fromLatin1(name));
    table->setAccessibleName(accessibleName);
    table->setModel(model);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->verticalHeader()->hide();
    // Rows of one height, not measured against their contents: a long table
    // opens at once.
    table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    table->verticalHeader()->setDefaultSectionSize(table->fontMetrics().height() + 6);
    table->horizontalHeader()->setStretchLastSection(true);
    table->setWordWrap(false);
    return table;
}

QStringList skyItemTexts()
{
    QStringList items;
    for (const SkyItem &item : kSkyItems)
        items << toQString(item.text);
    return items;
}

QStringList timeItemTexts()
{
    QStringList items;
    for (const TimeItem &item : kTimeItems)
        items << toQString(item.text);
    return items;
}

void writeSkyIndex(QComboBox *list, int index, QLineEdit *skyField)
{
    if (index < 0)
        return;
    if (const auto sky = skyIndexFor(toStd(list->itemText(index))))
        write(skyField, plainText(*sky));
}

void writeSkyIndexOnPick(QComboBox *list, QLineEdit *skyField)
{
    QObject::connect(list, &QComboBox::activated, skyField,
                     [list, skyField](int index) { writeSkyIndex(list, index, skyField); });
}

void writeTimeFactorOnPick(QComboBox *list, QLineEdit *timeField)
{
    QObject::connect(list, &QComboBox::activated, timeField, [list, timeField](int index) {
        if (index < 0)
            return;
        if (const auto factor = timeFactorFor(toStd(list->itemText(index))))
            write(timeField, plainText(*factor));
    });
}

QStringList toStrings(std::span<const std::string_view> items)
{
    QStringList out;
    for (auto s : items)
        out << toQString(s);
    return out;
}

QString toQString(std::string_view text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

std::string toStd(const QString &text)
{
    return text.toStdString();
}

void write(QLineEdit *field, std::string_view text)
{
    field->setText(toQString(text));
}

void tabOrder(std::initializer_list<QWidget *> widgets)
{
    QWidget *previous = nullptr;
    for (QWidget *w : widgets) {
        if (previous)
            QWidget::setTabOrder(previous, w);
        previous = w;
    }
}

void clearFields(std::initializer_list<QLineEdit *> fields)
{
    for (QLineEdit *f : fields)
        f->clear();
}

namespace {

// Holds work posted to run after the repaint; deletes itself once it has run.
class AfterRepaint : public QObject {
public:
    AfterRepaint(QObject *context, std::function<void()> work) : QObject(context), work_(std::move(work)) {}

    static QEvent::Type type()
    {
        static const auto registered = QEvent::Type(QEvent::registerEventType());
        return registered;
    }

protected:
    bool event(QEvent *e) override
    {
        if (e->type() != type())
            return QObject::event(e);
        const std::function<void()> work = std::move(work_);
        deleteLater();
        if (work)
            work();
        return true;
    }

private:
    std::function<void()> work_;
};

}  // namespace

void afterRepaint(QObject *context, std::function<void()> work)
{
    // A window's repaint is posted at low priority when something in it first
    // changes; posted after it at the same priority, this is delivered after it.
    QCoreApplication::postEvent(new AfterRepaint(context, std::move(work)), new QEvent(AfterRepaint::type()),
                                Qt::LowEventPriority);
}

}  // namespace sunwarden::ui
