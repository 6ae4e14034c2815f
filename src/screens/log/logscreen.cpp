#include "screens/log/logscreen.h"

#include "models/core/csv.h"
#include "screens/shell/messagebox.h"
#include "screens/shell/printing.h"
#include "screens/log/savetolog.h"
#include "screens/log/sharedlogdialog.h"
#include "screens/shell/screenregistry.h"
#include "screens/shell/ui.h"

#include <QAbstractTableModel>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPagedPaintDevice>
#include <QPushButton>
#include <QSaveFile>
#include <QScreen>
#include <QSettings>
#include <QShowEvent>
#include <QStyle>
#include <QStandardPaths>
#include <QTableView>
#include <QTextBrowser>
#include <QTextDocument>
#include <QThread>
#include <QVBoxLayout>

#include <optional>
#include <set>

namespace sunwarden {

namespace {

const QString kSettingsGroup = QStringLiteral("Log");
const QString kSchoolKey = QStringLiteral("schoolName");

QString utcTime(const QDateTime &t)
{
    return t.isValid() ? t.toUTC().toString(Qt::ISODate) : QString();
}

// Where the entry stands among corrections, short, for the list.
QString shortStatus(const LogEntry &e)
{
    if (e.isCorrected())
        return QObject::tr("Corrected (entry %1)").arg(e.correctedBy);
    if (e.corrects)
        return QObject::tr("Corrects entry %1").arg(e.corrects);
    return {};
}

// Where the entry stands among corrections.
QString statusText(const LogEntry &e)
{
    QStringList parts;
    if (e.isCorrected())
        parts << QObject::tr("Corrected %1 by entry %2").arg(logTime(e.correctedAt.toLocalTime())).arg(e.correctedBy);
    if (e.corrects)
        parts << QObject::tr("Correction of entry %1").arg(e.corrects);
    return parts.join(QStringLiteral("; "));
}

QString firstLineOf(const QString &text)
{
    const qsizetype end = text.indexOf(QLatin1Char('\n'));
    return end < 0 ? text : text.left(end) + QStringLiteral(" \u2026");
}

// What a correction changed in the readings, the results and the hazard
// level: "Dry Bulb Temp in °F: 90 (was 95)".
QString correctionHtml(const LogEntry &original, const LogEntry &correction)
{
    QStringList changes;
    const QList<LogFigure> before = original.figures(), after = correction.figures();
    const auto valueOf = [](const QList<LogFigure> &figures, const QString &caption) -> std::optional<QString> {
        for (const LogFigure &f : figures)
            if (f.caption == caption)
                return f.value;
        return std::nullopt;
    };
    for (const LogFigure &f : after) {
        const auto was = valueOf(before, f.caption);
        if (!was)
            changes << QObject::tr("%1: %2 (new)").arg(f.caption, f.value);
        else if (*was != f.value)
            changes << QObject::tr("%1: %2 (was %3)").arg(f.caption, f.value, *was);
    }
    for (const LogFigure &f : before)
        if (!valueOf(after, f.caption))
            changes << QObject::tr("%1: left out (was %2)").arg(f.caption, f.value);
    if (original.hazard != correction.hazard)
        changes << QObject::tr("Hazard level: %1 (was %2)").arg(correction.hazard, original.hazard);
    if (changes.isEmpty())
        return {};
    QString html = QStringLiteral("<p><b>%1</b></p><ul>")
                       .arg(QObject::tr("Figures changed from entry %1:").arg(original.id).toHtmlEscaped());
    for (const QString &change : changes)
        html += QStringLiteral("<li>%1</li>").arg(change.toHtmlEscaped());
    return html + QStringLiteral("</ul>");
}

enum Column { Taken, Sport, Team, Source, Wbgt, Hazard, Action, Status, ColumnCount };

const char *const kColumnTitles[ColumnCount] = {"Reading taken", "Sport", "Session or team", "Source",
                                                "WBGT", "Hazard", "Action taken", "Status"};

// The texts the list shows whole, whatever their length: a column as wide as
// the widest of them.
constexpr Column kWholeColumns[] = {Taken, Wbgt, Hazard};

// The district's list has two columns more, after the others in the model
// and shown after the time: where and by whom each entry was saved.
enum DistrictColumn { Site = ColumnCount, Coach, DistrictColumnCount };

const QString kViewKey = QStringLiteral("view");
const QString kDistrictView = QStringLiteral("district");

}  // namespace

// The list of entries the filters let through.
class LogTableModel : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;

    void setEntries(QList<LogEntry> entries, bool district)
    {
        beginResetModel();
        entries_ = std::move(entries);
        district_ = district;
        figures_.clear();
        endResetModel();
    }
    const QList<LogEntry> &entries() const { return entries_; }

    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : int(entries_.size()); }
    int columnCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : district_ ? int(DistrictColumnCount) : int(ColumnCount);
    }

    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!index.isValid() || index.row() >= entries_.size())
            return {};
        const LogEntry &e = entries_[index.row()];
        if (role == Qt::FontRole && e.isCorrected()) {
            QFont f;
            f.setStrikeOut(true);
            return f;
        }
        if (role == Qt::ToolTipRole && index.column() == Action)
            return e.action;
        if (role == Qt::ToolTipRole && index.column() == Status)
            return statusText(e);
        if (role == Qt::ToolTipRole && index.column() == Taken && e.takenAt.isValid())
            return QObject::tr("%1, %2 UTC").arg(takenZoneId(e), utcTime(e.takenAt));
        if (role == Qt::ToolTipRole && index.column() == Wbgt && !recordOf(index.row()).wbgt.isEmpty())
            return QObject::tr("The WBGT that decided: %1").arg(recordOf(index.row()).wbgtCaption);
        if (role != Qt::DisplayRole)
            return {};
        switch (index.column()) {
        case Taken: return takenTime(e);
        case Sport: return e.sport;
        case Team: return firstLineOf(e.team);
        case Source: return e.source;
        case Wbgt: return decidingWbgtText(recordOf(index.row()));
        case Hazard: return e.hazard;
        case Action: return firstLineOf(e.action);
        case Status: return shortStatus(e);
        case Site: return e.site;
        case Coach: return e.coach;
        default: return {};
        }
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < ColumnCount)
            return QObject::tr(kColumnTitles[section]);
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section == Site)
            return QObject::tr("Site");
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section == Coach)
            return QObject::tr("Coach");
        return QAbstractTableModel::headerData(section, orientation, role);
    }

    // The record's figures of a row, read from its figures when first asked
    // for: a long log lists without reading every entry's figures.
    const RecordFigures &recordOf(int row) const
    {
        auto found = figures_.find(row);
        if (found == figures_.end())
            found = figures_.insert(row, recordFigures(entries_[row].figures()));
        return *found;
    }

private:
    QList<LogEntry> entries_;
    bool district_ = false;
    mutable QHash<int, RecordFigures> figures_;
};

QString spreadsheetText(const QString &typed)
{
    // OWASP's list: the four that start a formula, a tab and a carriage
    // return (which some spreadsheets skip before one), and the null character.
    if (typed.isEmpty())
        return typed;
    switch (typed.front().unicode()) {
    case u'=': case u'+': case u'-': case u'@': case u'\t': case u'\r': case u'\0':
        return QLatin1Char('\'') + typed;
    default:
        return typed;
    }
}

QStringList logCsvHeader()
{
    return {QStringLiteral("Entry"), QStringLiteral("Saved at (UTC)"),
            QStringLiteral("Reading taken (local time and UTC offset)"),
            QStringLiteral("Place"), QStringLiteral("Sport"), QStringLiteral("Source"),
            QStringLiteral("Readings and results"), QStringLiteral("Hazard level"), QStringLiteral("Guidance"),
            QStringLiteral("Session or team"), QStringLiteral("Action taken"), QStringLiteral("Corrects entry"),
            QStringLiteral("Corrected by entry"), QStringLiteral("Corrected at (UTC)"),
            QStringLiteral("Reading taken (UTC)"), QStringLiteral("Time zone"), QStringLiteral("Heat policy"),
            QStringLiteral("WBGT that decided"), QStringLiteral("WBGT taken from"),
            QStringLiteral("Air temperature"), QStringLiteral("Relative humidity (%)"),
            QStringLiteral("Wet bulb (psychrometric)"), QStringLiteral("Temperature unit"), QStringLiteral("Site"),
            QStringLiteral("Coach")};
}

QByteArray logCsv(const QList<LogEntry> &entries)
{
    const auto record = [](const QStringList &fields) {
        std::vector<std::string> out;
        out.reserve(size_t(fields.size()));
        for (const QString &f : fields)
            out.push_back(f.toStdString());
        return QByteArray::fromStdString(csvRecord(out));
    };
    QByteArray csv("\xEF\xBB\xBF");
    csv += record(logCsvHeader());
    for (const LogEntry &e : entries) {
        // What was typed (and the time text of an entry that could not be
        // placed) is neutralised; what the program wrote is not.
        const bool known = e.takenAt.isValid();
        // The figures with a column each are numbers, or empty.
        const QList<LogFigure> figures = e.figures();
        const RecordFigures r = recordFigures(figures);
        csv += record({QString::number(e.id), utcTime(e.savedAt), known ? takenTime(e) : spreadsheetText(e.takenText),
                       spreadsheetText(e.place), e.sport, e.source, figuresText(figures, QStringLiteral("; ")),
                       e.hazard, e.guidance, spreadsheetText(e.team), spreadsheetText(e.action),
                       e.corrects ? QString::number(e.corrects) : QString(),
                       e.correctedBy ? QString::number(e.correctedBy) : QString(), utcTime(e.correctedAt),
                       utcTime(e.takenAt), known ? takenZoneId(e) : QString(), entryPolicy(e), r.wbgt,
                       r.wbgtCaption, r.airTemperature, r.humidity, r.wetBulb, r.unit, spreadsheetText(e.site),
                       spreadsheetText(e.coach)});
    }
    return csv;
}

std::unique_ptr<QTextDocument> logPrintout(const QList<LogEntry> &entries, const QString &schoolName)
{
    // A record chart: one row per entry, the figures that decide in columns
    // of their own; everything else an entry holds is in the window and the
    // CSV export.
    bool struck = false;  // the row of an entry that was corrected
    const auto cell = [&struck](const QString &text, const char *align = "left") {
        const QString shown = text.toHtmlEscaped().replace(QLatin1Char('\n'), QStringLiteral("<br>"));
        return QStringLiteral("<td align=\"%1\">%2</td>")
            .arg(QLatin1String(align), struck ? QStringLiteral("<s>%1</s>").arg(shown) : shown);
    };
    const auto withUnit = [](const QString &value, const QString &unit) {
        return value.isEmpty() || unit.isEmpty() ? value : QStringLiteral("%1\u00a0%2").arg(value, unit);
    };
    QString html = QStringLiteral("<html><body>");
    if (!schoolName.trimmed().isEmpty())
        html += QStringLiteral("<h2>%1</h2>").arg(schoolName.trimmed().toHtmlEscaped());
    html += QStringLiteral("<h3>%1</h3><p>%2</p>")
                .arg(QObject::tr("Log of Readings"),
                     QObject::tr("Printed from Sunwarden on %1. Entries shown: %2. WBGT: the one that decided the "
                                 "hazard level (\u201cmeasured\u201d: typed in from an instrument on site). Wet "
                                 "bulb: psychrometric. A struck-through entry was corrected by the entry named "
                                 "under its number.")
                         .arg(logTime(QDateTime::currentDateTime()))
                         .arg(entries.size())
                         .toHtmlEscaped());
    // Widths in per cent of the page's width, the columns of free text widest.
    const struct {
        const char *title;
        int width;
    } columns[] = {{"Entry", 6},   {"Reading taken", 8}, {"Sport", 6},   {"Session or team", 9},
                   {"Place", 8},   {"Source", 7},        {"WBGT", 6},    {"Air temp.", 5},
                   {"RH %", 4},    {"Wet bulb", 5},      {"Hazard", 6},  {"Heat policy", 20},
                   {"Action taken", 10}};
    html += QStringLiteral("<table border=\"1\" cellspacing=\"0\" cellpadding=\"2\" width=\"100%\"><thead><tr>");
    for (const auto &c : columns)
        html += QStringLiteral("<th width=\"%1%\">%2</th>").arg(c.width).arg(QObject::tr(c.title).toHtmlEscaped());
    html += QStringLiteral("</tr></thead>");
    for (const LogEntry &e : entries) {
        const RecordFigures r = recordFigures(e.figures());
        // The entry's number, with where it stands among corrections.
        const QString status = statusText(e);
        QString wbgt = decidingWbgtText(r);
        if (r.wbgtMeasured)
            wbgt = QObject::tr("%1\nmeasured").arg(withUnit(r.wbgt, r.unit));
        html += QStringLiteral("<tr>");
        html += cell(status.isEmpty() ? QString::number(e.id) : QString::number(e.id) + QLatin1Char('\n') + status);
        struck = e.isCorrected();
        // An entry of the district's shared log says where and by whom it was saved.
        const QString place = e.site.isEmpty() ? e.place
                                               : QObject::tr("%1\n%2 (%3)").arg(e.place, e.site, e.coach).trimmed();
        html += cell(takenTime(e)) + cell(e.sport) + cell(e.team) + cell(place) + cell(e.source) +
                cell(wbgt, "right") + cell(withUnit(r.airTemperature, r.unit), "right") + cell(r.humidity, "right") +
                cell(withUnit(r.wetBulb, r.unit), "right") + cell(e.hazard) + cell(entryPolicy(e)) + cell(e.action);
        struck = false;
        html += QStringLiteral("</tr>");
    }
    html += QStringLiteral("</table></body></html>");
    auto doc = std::make_unique<QTextDocument>();
    QFont font = doc->defaultFont();
    font.setPointSizeF(7);
    doc->setDefaultFont(font);
    doc->setHtml(html);
    return doc;
}

LogScreen::LogScreen(QWidget *parent) : ScreenBase(Screen::Log, parent)
{
    setWindowTitle(tr("Log of Readings"));
    ui::frameWindow(this, ui::WindowFrame::MinimiseMaximiseAndClose, 14400, 9600);

    const auto labelFor = [this](const QString &caption, QWidget *buddy, const char *name) {
        auto *l = new QLabel(caption, this);
        l->setObjectName(QString::fromLatin1(name));
        l->setBuddy(buddy);
        // Room for a last letter that reaches past its advance ("o" in "To").
        l->setMinimumWidth(l->sizeHint().width() + 3);
        return l;
    };

    school_ = new QLineEdit(this);
    school_->setObjectName(QStringLiteral("txtSchoolName"));
    school_->setPlaceholderText(tr("Printed at the top of the log"));
    {
        QSettings s;
        s.beginGroup(kSettingsGroup);
        school_->setText(s.value(kSchoolKey).toString());
    }
    connect(school_, &QLineEdit::editingFinished, this, [this] {
        QSettings s;
        s.beginGroup(kSettingsGroup);
        s.setValue(kSchoolKey, school_->text().trimmed());
    });

    from_ = new QDateEdit(this);
    from_->setObjectName(QStringLiteral("dteFrom"));
    to_ = new QDateEdit(this);
    to_->setObjectName(QStringLiteral("dteTo"));
    for (QDateEdit *d : {from_, to_}) {
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        d->setDate(QDate::currentDate());
    }
    sport_ = new QComboBox(this);
    sport_->setObjectName(QStringLiteral("cboSport"));
    team_ = new QComboBox(this);
    team_->setObjectName(QStringLiteral("cboTeam"));
    site_ = new QComboBox(this);
    site_->setObjectName(QStringLiteral("cboSite"));
    coach_ = new QComboBox(this);
    coach_->setObjectName(QStringLiteral("cboCoach"));
    for (QComboBox *c : {sport_, team_, site_, coach_})
        c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon), c->setMinimumContentsLength(14);
    // Which log the list shows. A list rather than a check box: it names
    // both choices, sits with the other filters, and reads the same to a
    // screen reader.
    view_ = new QComboBox(this);
    view_->setObjectName(QStringLiteral("cboView"));
    view_->addItem(tr("This computer"));
    view_->addItem(tr("The district"));
    view_->setSizeAdjustPolicy(QComboBox::AdjustToContents);

    model_ = new LogTableModel(this);
    table_ = ui::readOnlyTable(this, "tblEntries", tr("Entries"), model_);
    // The longest sport's name is shown whole; the time, the WBGT and the
    // hazard always (fitWholeColumns).
    const QFontMetrics metrics(table_->font());
    const int widths[ColumnCount] = {0, metrics.horizontalAdvance(QStringLiteral("Distance Running")) + 16,
                                     120, 150, 0, 0, 150, 130};
    for (int c = 0; c < ColumnCount; ++c)
        table_->setColumnWidth(c, widths[c]);

    detail_ = new QTextBrowser(this);
    detail_->setObjectName(QStringLiteral("txtEntry"));
    detail_->setAccessibleName(tr("Selected entry"));

    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("lblLogStatus"));
    status_->setWordWrap(true);
    // The last save, and where the log is kept: the path can be selected and
    // copied, for a backup.
    status_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    status_->setAccessibleName(tr("Log status"));

    correct_ = new QPushButton(tr("Correct\u2026"), this);
    correct_->setObjectName(QStringLiteral("cmdCorrect"));
    export_ = new QPushButton(tr("Export CSV\u2026"), this);
    export_->setObjectName(QStringLiteral("cmdExportCsv"));
    print_ = new QPushButton(tr("Print\u2026"), this);
    print_->setObjectName(QStringLiteral("cmdPrint"));
    backup_ = new QPushButton(tr("Back Up Log\u2026"), this);
    backup_->setObjectName(QStringLiteral("cmdBackupLog"));
    backup_->setToolTip(tr("Save a copy of the whole log, made while it is open"));
    sharedLog_ = new QPushButton(tr("Shared Log\u2026"), this);
    sharedLog_->setObjectName(QStringLiteral("cmdSharedLog"));
    sharedLog_->setToolTip(tr("Send the entries to the district's log on a PostgreSQL server"));
    syncNow_ = new QPushButton(tr("Sync Now"), this);
    syncNow_->setObjectName(QStringLiteral("cmdSyncNow"));
    sync_ = new QLabel(this);
    sync_->setObjectName(QStringLiteral("lblSyncStatus"));
    sync_->setWordWrap(true);
    sync_->setAccessibleName(tr("The shared log"));
    back_ = new QPushButton(tr("Back to Directory"), this);
    back_->setObjectName(QStringLiteral("cmdBack"));

    auto *schoolRow = new QHBoxLayout;
    schoolRow->addWidget(labelFor(tr("&School name"), school_, "lblSchoolName"));
    schoolRow->addWidget(school_, 1);
    schoolRow->addSpacing(12);
    schoolRow->addWidget(labelFor(tr("Sho&w"), view_, "lblView"));
    schoolRow->addWidget(view_);

    auto *filterRow = new QHBoxLayout;
    filterRow->addWidget(labelFor(tr("&From"), from_, "lblFrom"));
    filterRow->addWidget(from_);
    filterRow->addWidget(labelFor(tr("&To"), to_, "lblTo"));
    filterRow->addWidget(to_);
    filterRow->addSpacing(12);
    filterRow->addWidget(labelFor(tr("S&port"), sport_, "lblSport"));
    filterRow->addWidget(sport_, 1);
    filterRow->addWidget(labelFor(tr("T&eam"), team_, "lblTeam"));
    filterRow->addWidget(team_, 1);
    // A row of its own, shown with the district's entries only: the window
    // keeps its width.
    auto *districtRow = new QHBoxLayout;
    siteLabel_ = labelFor(tr("S&ite"), site_, "lblSite");
    coachLabel_ = labelFor(tr("Coac&h"), coach_, "lblCoach");
    districtRow->addWidget(siteLabel_);
    districtRow->addWidget(site_, 1);
    districtRow->addSpacing(12);
    districtRow->addWidget(coachLabel_);
    districtRow->addWidget(coach_, 1);
    districtRow->addStretch(1);
    // Shown with the district's entries only: this computer's have neither.
    for (QWidget *w : {static_cast<QWidget *>(siteLabel_), static_cast<QWidget *>(site_),
                       static_cast<QWidget *>(coachLabel_), static_cast<QWidget *>(coach_)})
        w->setVisible(false);

    auto *buttonRow = new QHBoxLayout;
    buttonRow->addWidget(correct_);
    buttonRow->addWidget(export_);
    buttonRow->addWidget(print_);
    buttonRow->addWidget(backup_);
    buttonRow->addWidget(sharedLog_);
    buttonRow->addWidget(syncNow_);
    buttonRow->addStretch(1);
    buttonRow->addWidget(back_);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(schoolRow);
    layout->addLayout(filterRow);
    layout->addLayout(districtRow);
    layout->addWidget(table_, 3);
    layout->addWidget(detail_, 2);
    layout->addWidget(status_);
    layout->addWidget(sync_);
    layout->addLayout(buttonRow);

    connect(from_, &QDateEdit::dateChanged, this, &LogScreen::applyFilters);
    connect(to_, &QDateEdit::dateChanged, this, &LogScreen::applyFilters);
    connect(sport_, &QComboBox::currentIndexChanged, this, &LogScreen::applyFilters);
    connect(team_, &QComboBox::currentIndexChanged, this, &LogScreen::applyFilters);
    connect(site_, &QComboBox::currentIndexChanged, this, &LogScreen::applyFilters);
    connect(coach_, &QComboBox::currentIndexChanged, this, &LogScreen::applyFilters);
    connect(view_, &QComboBox::currentIndexChanged, this, [this](int index) {
        // Kept for the next time the window opens.
        QSettings s;
        s.beginGroup(kSettingsGroup);
        s.setValue(kViewKey, index == 1 ? kDistrictView : QString());
        coverDates_ = index == 1;
        reload();
    });
    connect(table_->selectionModel(), &QItemSelectionModel::currentRowChanged, this, &LogScreen::showSelected);
    connect(correct_, &QPushButton::clicked, this, &LogScreen::correctSelected);
    connect(export_, &QPushButton::clicked, this, &LogScreen::chooseExportFile);
    connect(print_, &QPushButton::clicked, this, &LogScreen::print);
    connect(backup_, &QPushButton::clicked, this, &LogScreen::chooseBackupFile);
    connect(back_, &QPushButton::clicked, this, [this] {
        ScreenRegistry::instance().show(Screen::Directory);
        closeByProgram();
    });

    // The date fields' text parts speak with their field's name.
    for (QDateEdit *d : {from_, to_})
        for (QLineEdit *inner : d->findChildren<QLineEdit *>())
            inner->setAccessibleName(d == from_ ? tr("From") : tr("To"));

    setTabOrder(school_, view_);
    setTabOrder(view_, from_);
    setTabOrder(from_, to_);
    setTabOrder(to_, sport_);
    setTabOrder(sport_, team_);
    setTabOrder(team_, site_);
    setTabOrder(site_, coach_);
    setTabOrder(coach_, table_);
    setTabOrder(table_, detail_);
    setTabOrder(detail_, correct_);
    setTabOrder(correct_, export_);
    setTabOrder(export_, print_);
    setTabOrder(print_, backup_);
    setTabOrder(backup_, sharedLog_);
    setTabOrder(sharedLog_, syncNow_);
    setTabOrder(syncNow_, back_);

    ReadingsLog &log = programLog();
    connect(&log, &ReadingsLog::saved, this, [this](const QList<qint64> &ids) {
        // Said on the status line, from whichever window it was saved.
        QStringList saved;
        for (const qint64 id : ids)
            saved << QString::number(id);
        // The district's list follows when the sync that this save starts
        // has sent the entry.
        if (view() == View::ThisComputer)
            reload();
        else if (!showsDistrict_ && !reading_)
            setEntries(programLog().entries(), false);  // the fallback's list, the server still away
        QString said = ids.size() == 1 ? tr("Entry %1 was saved").arg(saved.value(0))
                                       : tr("Entries %1 were saved").arg(saved.join(QStringLiteral(", ")));
        const QList<LogEntry> local = view() == View::District ? programLog().entries() : all_;
        for (const LogEntry &e : local)
            if (ids.size() == 1 && e.id == ids[0] && e.corrects)
                said += tr(", correcting entry %1").arg(e.corrects);
        saved_ = said + QLatin1Char('.');
        showStatus();
    });
    // The shared log: a sync as the window opens, another on Sync Now.
    SharedLog &shared = programSharedLog();
    connect(sharedLog_, &QPushButton::clicked, this, &LogScreen::editSharedLog);
    connect(syncNow_, &QPushButton::clicked, &shared, &SharedLog::syncSoon);
    connect(syncNow_, &QPushButton::clicked, this, &LogScreen::showSyncStatus);
    connect(&log, &ReadingsLog::saved, this, &LogScreen::showSyncStatus);
    connect(&shared, &SharedLog::synced, this, [this](const SyncOutcome &outcome, bool tell) {
        showSyncStatus();
        if (tell)
            showMessage(this, outcome.problem);
        // What was sent shows in the district's list; a server back after a
        // fallback shows the district's list again.
        if (view() == View::District && outcome.result != SyncOutcome::Result::Failed)
            readDistrict();
    });
    showViewChoice();
    {
        // The view last chosen, when a shared log is set; else this computer's.
        QSettings s;
        s.beginGroup(kSettingsGroup);
        const QSignalBlocker block(view_);
        view_->setCurrentIndex(view_->isEnabled() && s.value(kViewKey).toString() == kDistrictView ? 1 : 0);
    }
    shared.syncSoon();
    showSyncStatus();
    // The first list covers every entry: the dates are the computer's.
    coverDates_ = true;
    reload();
}

LogScreen::~LogScreen()
{
    if (reading_) {
        reading_->wait();  // at most libpq's connect timeout
        delete reading_;
    }
}

LogScreen::View LogScreen::view() const
{
    return view_->currentIndex() == 1 ? View::District : View::ThisComputer;
}

void LogScreen::setView(View view)
{
    view_->setCurrentIndex(view == View::District && view_->isEnabled() ? 1 : 0);
}

void LogScreen::showViewChoice()
{
    const bool set = programSharedLog().settings().isSet();
    view_->setEnabled(set);
    view_->setToolTip(set ? tr("This computer's entries, or the district's: every site and coach on the shared log")
                          : tr("Set up a shared log (Shared Log\u2026) to see the district's entries here"));
    if (!set && view_->currentIndex() != 0)
        view_->setCurrentIndex(0);
}

void LogScreen::coverEveryDate()
{
    // The dates are the computer's days.
    coverDates_ = false;
    QDateTime first, last;
    for (const LogEntry &e : std::as_const(all_)) {
        if (!e.takenAt.isValid())
            continue;
        if (!first.isValid() || e.takenAt < first)
            first = e.takenAt;
        if (!last.isValid() || e.takenAt > last)
            last = e.takenAt;
    }
    if (first.isValid()) {
        const QSignalBlocker blockFrom(from_), blockTo(to_);
        from_->setDate(std::min(first.toLocalTime().date(), QDate::currentDate()));
        to_->setDate(std::max(last.toLocalTime().date(), QDate::currentDate()));
    }
}

void LogScreen::readDistrict()
{
    if (reading_) {
        readAgain_ = true;
        return;
    }
    readAgain_ = false;
    const SharedLogSettings settings = programSharedLog().settings();
    auto result = std::make_shared<std::pair<QList<LogEntry>, QString>>();
    reading_ = QThread::create([settings, result] { result->first = sharedlog::serverEntries(settings, &result->second); });
    connect(reading_, &QThread::finished, this, [this, result] {
        reading_->wait();
        delete reading_;
        reading_ = nullptr;
        if (readAgain_) {
            readDistrict();
            return;
        }
        districtArrived(result->first, result->second);
    });
    where_ = tr("Reading the district's entries from the server\u2026");
    showStatus();
    reading_->start();
}

void LogScreen::districtArrived(const QList<LogEntry> &entries, const QString &problem)
{
    if (view() != View::District)
        return;  // switched back meanwhile
    districtProblem_ = problem;
    districtReadAt_ = QTime::currentTime();
    // The first of the district's lists (or the first after a fallback)
    // covers all of it.
    if (problem.isEmpty() && !showsDistrict_)
        coverDates_ = true;
    setEntries(problem.isEmpty() ? entries : programLog().entries(), problem.isEmpty());
    emit districtRead(problem);
}

void LogScreen::reload()
{
    ReadingsLog &log = programLog();
    if (view() == View::District) {
        readDistrict();
        return;
    }
    setEntries(log.entries(), false);
}

void LogScreen::setEntries(QList<LogEntry> entries, bool district)
{
    ReadingsLog &log = programLog();
    all_ = std::move(entries);
    showsDistrict_ = district;
    QString status = tr("Kept in %1.").arg(QDir::toNativeSeparators(log.path()));
    if (log.journalMode() == QStringLiteral("delete"))
        status += tr(" This folder does not allow SQLite's write-ahead log: the log uses the rollback journal.");
    if (!log.migrationBackupPath().isEmpty())
        status += tr(" Before it was brought up to date for this version, a copy was kept as %1.")
                      .arg(QDir::toNativeSeparators(log.migrationBackupPath()));
    if (!log.problem().isEmpty())
        status = log.problem();
    if (district) {
        const SharedLogSettings settings = programSharedLog().settings();
        const QString server = settings.host.isEmpty() ? settings.database
                                                       : settings.host + QLatin1Char('/') + settings.database;
        const QString count = all_.size() == 1 ? tr("1 entry") : tr("%1 entries").arg(all_.size());
        status = tr("The district's log: %1 of every site and coach, read from %2 at %3.")
                     .arg(count, server, districtReadAt_.toString(QStringLiteral("HH:mm")));
    } else if (view() == View::District) {
        // The problem's first sentence; the whole of it in the tip and on the
        // shared log's line.
        const qsizetype end = districtProblem_.indexOf(QStringLiteral(". "));
        status = tr("The district's log could not be read, so the entries on this computer are shown. %1")
                     .arg(end < 0 ? districtProblem_ : districtProblem_.left(end + 1));
    }
    where_ = status;
    status_->setToolTip(view() == View::District && !district ? districtProblem_ : QString());
    showStatus();
    const bool writable = log.state() == ReadingsLog::State::Writable;
    // Corrections are saved on this computer, to its own entries.
    correct_->setEnabled(writable && !district);
    correct_->setToolTip(district ? tr("Corrections are made to this computer's entries: choose Show: This computer")
                                  : QString());
    backup_->setEnabled(writable || log.state() == ReadingsLog::State::ReadOnly);

    std::set<QString> sports, teams, sites, coaches;
    for (const LogEntry &e : std::as_const(all_)) {
        if (!e.sport.isEmpty())
            sports.insert(e.sport);
        if (!e.team.isEmpty())
            teams.insert(e.team);
        if (!e.site.isEmpty())
            sites.insert(e.site);
        if (!e.coach.isEmpty())
            coaches.insert(e.coach);
    }
    fillList(sport_, tr("All sports"), QStringList(sports.begin(), sports.end()));
    fillList(team_, tr("All teams"), QStringList(teams.begin(), teams.end()));
    fillList(site_, tr("All sites"), QStringList(sites.begin(), sites.end()));
    fillList(coach_, tr("All coaches"), QStringList(coaches.begin(), coaches.end()));
    for (QWidget *w : {static_cast<QWidget *>(siteLabel_), static_cast<QWidget *>(site_),
                       static_cast<QWidget *>(coachLabel_), static_cast<QWidget *>(coach_)})
        w->setVisible(district);
    if (coverDates_)
        coverEveryDate();
    // A new entry dated after the range would stay hidden.
    QDateTime latest;
    for (const LogEntry &e : std::as_const(all_))
        if (e.takenAt.isValid() && (!latest.isValid() || e.takenAt > latest))
            latest = e.takenAt;
    if (latest.isValid() && latest >= to_->date().addDays(1).startOfDay()) {
        const QSignalBlocker block(to_);
        to_->setDate(latest.toLocalTime().date());
    }
    applyFilters();
}

void LogScreen::showStatus()
{
    status_->setText(saved_.isEmpty() ? where_ : saved_ + QLatin1Char(' ') + where_);
}

void LogScreen::fillList(QComboBox *list, const QString &all, const QStringList &items)
{
    const QString chosen = list->currentIndex() > 0 ? list->currentText() : QString();
    const QSignalBlocker block(list);
    list->clear();
    list->addItem(all);
    for (const QString &item : items)
        list->addItem(firstLineOf(item), item);
    const int at = chosen.isEmpty() ? 0 : list->findText(chosen);
    list->setCurrentIndex(std::max(0, at));
}

void LogScreen::applyFilters()
{
    const qint64 selected = selectedEntry() ? selectedEntry()->id : 0;
    // The dates are days on the computer's clock; an entry is let through by
    // its moment. One whose time is not known is never hidden by the dates.
    const QDateTime from = from_->date().startOfDay().toUTC(), to = to_->date().addDays(1).startOfDay().toUTC();
    const QString sport = sport_->currentIndex() > 0 ? sport_->currentData().toString() : QString();
    const QString team = team_->currentIndex() > 0 ? team_->currentData().toString() : QString();
    const QString site = showsDistrict_ && site_->currentIndex() > 0 ? site_->currentData().toString() : QString();
    const QString coach = showsDistrict_ && coach_->currentIndex() > 0 ? coach_->currentData().toString() : QString();
    QList<LogEntry> shown;
    for (const LogEntry &e : std::as_const(all_)) {
        if (e.takenAt.isValid() && (e.takenAt < from || e.takenAt >= to))
            continue;
        if (!sport.isEmpty() && e.sport != sport)
            continue;
        if (!team.isEmpty() && e.team != team)
            continue;
        if (!site.isEmpty() && e.site != site)
            continue;
        if (!coach.isEmpty() && e.coach != coach)
            continue;
        shown.push_back(e);
    }
    const bool columnsChange = model_->columnCount() != (showsDistrict_ ? int(DistrictColumnCount) : int(ColumnCount));
    model_->setEntries(std::move(shown), showsDistrict_);
    if (columnsChange && showsDistrict_) {
        QHeaderView *header = table_->horizontalHeader();
        header->moveSection(header->visualIndex(Site), 1);
        header->moveSection(header->visualIndex(Coach), 2);
        for (const int c : {Site, Coach})
            table_->setColumnWidth(c, 130);
    }
    fitWholeColumns();
    export_->setEnabled(model_->rowCount() > 0);
    print_->setEnabled(model_->rowCount() > 0);
    if (selected)
        selectEntry(selected);
    showSelected();
}

void LogScreen::fitWholeColumns()
{
    // The widest text each column can show: the longest a time with its
    // offset, a WBGT measured on site or a level's name can be, and any
    // other text the entries shown hold there.
    std::set<QString> texts[ColumnCount];
    texts[Taken] = {QStringLiteral("2026-11-01 01:30 -05:00")};
    texts[Wbgt] = {decidingWbgtText({QStringLiteral("100.0"), {}, true, {}, {}, {}, QStringLiteral("\u00b0F")})};
    texts[Hazard] = {QStringLiteral("5 (Dangerous)"), QStringLiteral("4 (Very High)"), QStringLiteral("2 (Moderate)")};
    for (const LogEntry &e : model_->entries()) {
        texts[Hazard].insert(e.hazard);
        if (!e.takenAt.isValid())
            texts[Taken].insert(e.takenText);
    }
    const QFontMetrics body(table_->font()), header(table_->horizontalHeader()->font());
    // The room a cell (with the grid line) and a header section take
    // around their text, and some to spare.
    const int margin = 2 * (table_->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, table_) + 1) + 1 + 8;
    const int headerMargin = 2 * table_->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, table_) + 8;
    for (const Column column : kWholeColumns) {
        int width = header.horizontalAdvance(model_->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString()) +
                    headerMargin;
        for (const QString &text : texts[column])
            width = std::max(width, body.horizontalAdvance(text) + margin);
        table_->setColumnWidth(column, width);
    }
}

QList<LogEntry> LogScreen::shownEntries() const
{
    return model_->entries();
}

const LogEntry *LogScreen::selectedEntry() const
{
    const QModelIndex current = table_->selectionModel()->currentIndex();
    if (!current.isValid() || current.row() >= model_->entries().size())
        return nullptr;
    return &model_->entries()[current.row()];
}

void LogScreen::selectEntry(qint64 id)
{
    const QList<LogEntry> &entries = model_->entries();
    for (qsizetype i = 0; i < entries.size(); ++i) {
        if (entries[i].id == id) {
            table_->selectRow(int(i));
            table_->setCurrentIndex(model_->index(int(i), 0));
            return;
        }
    }
}

void LogScreen::showSelected()
{
    const LogEntry *e = selectedEntry();
    const LogEntry *original = nullptr;
    if (e && e->corrects)
        for (const LogEntry &other : std::as_const(all_))
            if (other.id == e->corrects)
                original = &other;
    if (e && showsDistrict_)
        detail_->setHtml(QStringLiteral("<p><b>%1</b> %2 &nbsp; <b>%3</b> %4</p>")
                             .arg(tr("Site").toHtmlEscaped(), e->site.toHtmlEscaped(), tr("Coach").toHtmlEscaped(),
                                  e->coach.toHtmlEscaped()) +
                         entryHtml(*e) + (original ? correctionHtml(*original, *e) : QString()));
    else if (e)
        detail_->setHtml(entryHtml(*e) + (original ? correctionHtml(*original, *e) : QString()));
    else if (model_->rowCount() == 0)
        // What to do to get entries, where a new user looks first.
        detail_->setPlainText(QStringLiteral("No entries in these dates. To add one, calculate on Airport Data, "
                                             "Sling Psychrometer, Digital Psychrometer, Field WBGT from Wind and Sun "
                                             "or the Event Safety Calculator, then choose Save to Log (Ctrl+S, or the "
                                             "guidance pane's menu)."));
    else
        detail_->clear();
    correct_->setEnabled(e && !showsDistrict_ && programLog().state() == ReadingsLog::State::Writable);
}

bool LogScreen::correctSelected()
{
    const LogEntry *selected = selectedEntry();
    if (!selected || showsDistrict_)
        return false;
    SaveToLogDialog dialog(*selected, SaveToLogDialog::Purpose::Correction, this);
    // The dialog saves, and keeps what was typed when the save fails.
    if (!runLogDialog(dialog))
        return false;
    selectEntry(dialog.savedId());
    return true;
}

void LogScreen::chooseExportFile()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString path = QFileDialog::getSaveFileName(this, tr("Export CSV"),
                                                      QDir(folder).filePath(QStringLiteral("log-of-readings.csv")),
                                                      tr("CSV files (*.csv)"));
    if (!path.isEmpty())
        exportCsv(path);
}

void LogScreen::chooseBackupFile()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString name =
        QStringLiteral("readings-log-backup-%1.sqlite").arg(QDate::currentDate().toString(Qt::ISODate));
    // The dialog asks before a file already there is replaced.
    const QString path = QFileDialog::getSaveFileName(this, tr("Back Up Log"), QDir(folder).filePath(name),
                                                      tr("Log files (*.sqlite)"));
    if (!path.isEmpty())
        backUpLog(path);
}

bool LogScreen::backUpLog(const QString &path)
{
    const QString problem = programLog().backUp(path);
    if (problem.isEmpty()) {
        showMessage(this, tr("A copy of the whole log was saved as %1. Keep it somewhere other than this computer.")
                              .arg(QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath())));
        return true;
    }
    showMessage(this, problem);
    return false;
}

bool LogScreen::exportCsv(const QString &path)
{
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly) && file.write(logCsv(shownEntries())) >= 0 && file.commit())
        return true;
    showMessage(this, tr("The log could not be exported to %1: %2.")
                          .arg(QDir::toNativeSeparators(path), file.errorString()));
    return false;
}

void LogScreen::print()
{
    const QList<LogEntry> entries = shownEntries();
    if (entries.isEmpty())
        return;
    PrintJob job;
    job.documentName = tr("Log of Readings");
    // A record chart: across the page, with narrow margins.
    job.orientation = QPageLayout::Landscape;
    job.marginsMm = QMarginsF(10, 10, 10, 10);
    job.draw = [&](QPagedPaintDevice &printer) {
        // Laid out on the page the printer gives, within its margins (a
        // document without a page size of its own would add margins of its own).
        const auto doc = logPrintout(entries, school_->text());
        // The page in the units the document lays out in: the screen's pixels.
        const QScreen *screen = QGuiApplication::primaryScreen();
        const int dpi = screen ? qRound(screen->logicalDotsPerInchY()) : 96;
        doc->setPageSize(printer.pageLayout().paintRectPixels(dpi).size());
        doc->setDocumentMargin(0);
        doc->print(&printer);
    };
    printThroughDialog(job, this);
}

void LogScreen::editSharedLog()
{
    SharedLog &shared = programSharedLog();
    SharedLogDialog dialog(shared.settings(), this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    shared.setSettings(dialog.settings());
    shared.syncSoon();
    showSyncStatus();
    showViewChoice();
    if (view() == View::District)
        readDistrict();
}

void LogScreen::showSyncStatus()
{
    const SharedLog &shared = programSharedLog();
    syncNow_->setEnabled(shared.settings().isSet());
    sync_->setText(shared.statusText(shared.settings().isSet() ? programLog().unsentCount() : -1));
}

void LogScreen::showEvent(QShowEvent *event)
{
    ScreenBase::showEvent(event);
    // A log that cannot be written is said once, when the window first shows.
    if (!told_ && !programLog().problem().isEmpty()) {
        told_ = true;
        showMessage(this, programLog().problem());
    }
}

}  // namespace sunwarden
