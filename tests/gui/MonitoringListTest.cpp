#include "GuiTest.h"

#include "ui/MonitoringList.h"

#include <QFont>
#include <QFontMetrics>

namespace {

class MonitoringListTest : public GuiTest {};

// A key keeps its mnemonic as long as two letters of its name fit before the ellipsis, then
// shows the mnemonic alone; whatever is shown fits the room.
TEST_F(MonitoringListTest, AKeyTooLongForItsCellKeepsItsMnemonic) {
    const QFontMetrics metrics(QFont(QStringLiteral("DejaVu Sans"), 9));
    const QString key = QStringLiteral("Sensor temperature (TEMP)");
    const int full = metrics.horizontalAdvance(key);
    const int suffix = metrics.horizontalAdvance(QStringLiteral(" (TEMP)"));
    const int ellipsis = metrics.horizontalAdvance(QStringLiteral("…"));
    const int twoLetters = metrics.horizontalAdvance(QStringLiteral("Se"));
    struct Case {
        int width;
        QString starts;
        QString ends;
    };
    const Case cases[] = {
        {full, key, key},
        {full - 1, QStringLiteral("Sensor"), QStringLiteral("… (TEMP)")},
        {suffix + ellipsis + twoLetters + 2, QStringLiteral("Se"), QStringLiteral("… (TEMP)")},
        {suffix + ellipsis + 1, QStringLiteral("TEMP"), QStringLiteral("TEMP")},
        {metrics.horizontalAdvance(QStringLiteral("TEMP")), QStringLiteral("TEMP"),
         QStringLiteral("TEMP")},
    };
    for (const Case& c : cases) {
        const QString shown = TMonitoringList::ShortenedKey(key, metrics, c.width);
        EXPECT_TRUE(shown.startsWith(c.starts)) << c.width << " " << shown.toStdString();
        EXPECT_TRUE(shown.endsWith(c.ends)) << c.width << " " << shown.toStdString();
        EXPECT_LE(metrics.horizontalAdvance(shown), c.width) << shown.toStdString();
    }
    // Narrower than the mnemonic, and a key without one: shortened at the end.
    const QString tiny = TMonitoringList::ShortenedKey(key, metrics, ellipsis + twoLetters);
    EXPECT_LE(metrics.horizontalAdvance(tiny), ellipsis + twoLetters);
    EXPECT_TRUE(tiny.startsWith(QLatin1Char('T'))) << tiny.toStdString();
    const QString plain =
        TMonitoringList::ShortenedKey(QStringLiteral("Operating hours"), metrics, full / 3);
    EXPECT_TRUE(plain.startsWith(QStringLiteral("Op")) && plain.endsWith(QStringLiteral("…")))
        << plain.toStdString();
}

} // namespace
