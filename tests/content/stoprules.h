#pragma once
// The stop rules a text states: sentences of the form "If the WBGT shown is
// N °F or above, stop ..." that tell everyone, not only some athletes, to stop.
// Plain text in, no document files: the content tests and the window tests
// read rules the same way.

#include <QList>
#include <QRegularExpression>
#include <QString>

#include <algorithm>

namespace sunwarden::test {

// A rule that stops only the athletes most at risk (those new to the heat)
// leaves everyone else playing: it is not a stop rule for the page.
inline bool forSomeOnly(const QString &sentence)
{
    static const QRegularExpression some(
        QStringLiteral("new to the heat|unacclimati[sz]ed|not (yet |fully )?acclimati[sz]ed|at higher risk"),
        QRegularExpression::CaseInsensitiveOption);
    return sentence.contains(some);
}

// The WBGT levels from which a text tells everyone to stop: each sentence of
// the form "If the WBGT shown is N °F or above, stop ..." (or "the WBGT at the
// venue is ...") gives N.
inline QList<double> stopLevels(const QString &text)
{
    static const QRegularExpression rule(
        QStringLiteral("WBGT (?:shown |at the venue )?is (\\d+(?:\\.\\d+)?) \u00b0F or above"));
    static const QRegularExpression end(QStringLiteral("\\.(\\s|$)|\\n"));
    QList<double> levels;
    for (auto it = rule.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        // The sentence around the rule: from the last full stop or line end
        // before it to the next one after it.
        qsizetype start = m.capturedStart();
        while (start > 0 && text[start - 1] != QChar('\n') &&
               !(text[start - 1] == QChar(' ') && start > 1 && text[start - 2] == QChar('.')))
            --start;
        const QRegularExpressionMatch e = end.match(text, m.capturedEnd());
        const QString sentence = text.mid(start, (e.hasMatch() ? e.capturedStart() : text.size()) - start);
        if (sentence.contains(QStringLiteral("stop"), Qt::CaseInsensitive) && !forSomeOnly(sentence))
            levels.append(m.captured(1).toDouble());
    }
    return levels;
}

// Whether the text tells everyone to stop at a WBGT of 90 °F or lower.
inline bool statesStopRule(const QString &text)
{
    const QList<double> levels = stopLevels(text);
    return std::any_of(levels.begin(), levels.end(), [](double n) { return n <= 90; });
}

}  // namespace sunwarden::test
