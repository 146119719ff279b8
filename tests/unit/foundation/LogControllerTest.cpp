/*
 * Tests Clogcontroller against RecordingSink, a LogSink that records instead of drawing. The sink
 * keeps the page it reports, the entries and messages it receives, and how often it was asked to
 * process pending events. The fixture resets the configuration and installs its sink before each
 * test, and removes both afterwards, so no test sees another test's switches or a destroyed sink.
 */
#include "foundation/Cconfigurationcontroller.h"
#include "foundation/Clogcontroller.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace {

// Stands for the main window: a page kind and what reached its log view and message boxes.
class RecordingSink : public LogSink {
public:
    // This is the page the controller asks about, and tests change it to see which pages receive
    // entries.
    LogPage page = LogPage::Configuration;
    QStringList entries;
    QStringList messages;
    // For each entry, how many times pending events had been processed before it.
    QList<int> eventsBeforeEntry;
    int processedEvents = 0;

    [[nodiscard]] LogPage VisiblePage() const override { return page; }
    // Each entry records how many event runs came before it, so a record of [0, 1] means events
    // run after an entry, not before it.
    void AppendToLog(const QString& entry) override {
        entries << entry;
        eventsBeforeEntry << processedEvents;
    }
    void ProcessPendingEvents() override { ++processedEvents; }
    void ShowMessage(const QString& text) override { messages << text; }
};

class LogControllerTest : public ::testing::Test {
protected:
    RecordingSink sink;
    void SetUp() override {
        Cconfigurationcontroller::ResetForTests();
        Clogcontroller::SetSink(&sink);
    }
    void TearDown() override {
        Clogcontroller::SetSink(nullptr);
        Cconfigurationcontroller::ResetForTests();
    }
};

const QString Separator = QStringLiteral("\n----------------------------------------------\n");

TEST_F(LogControllerTest, EntryIsLocalDateAndTimeThenTheTextUnchanged) {
    const QString text = QStringLiteral("Value read: 12.\nsecond line");
    const QDateTime before = QDateTime::currentDateTime();
    Clogcontroller::Log(text);
    const QDateTime after = QDateTime::currentDateTime();
    ASSERT_EQ(sink.entries.size(), 1);
    // The clock may pass a second boundary during the call.
    const QString entry = sink.entries.first();
    EXPECT_TRUE(entry == Clogcontroller::EntryText(before, text) ||
                entry == Clogcontroller::EntryText(after, text))
        << entry.toStdString();
    EXPECT_TRUE(entry.endsWith(QStringLiteral(" - ") + text + QLatin1Char('\n')));

    const QDateTime moment(QDate(2024, 3, 7), QTime(14, 5, 9));
    const QLocale locale = QLocale::system();
    // The date goes through the system locale's short format and the time through its long one,
    // joined by a blank, then " - ", the text and a line feed.
    EXPECT_EQ(Clogcontroller::EntryText(moment, QStringLiteral("x")),
              locale.toString(moment.date(), QLocale::ShortFormat) + QLatin1Char(' ') +
                  locale.toString(moment.time(), QLocale::LongFormat) + QStringLiteral(" - x\n"));
}

TEST_F(LogControllerTest, SeparatorIsFortySixHyphensBetweenLineFeeds) {
    Clogcontroller::LogSeparator();
    ASSERT_EQ(sink.entries, QStringList({Separator}));
    EXPECT_EQ(Separator.count(QLatin1Char('-')), 46);
}

TEST_F(LogControllerTest, EntriesReachOnlyTheConfigurationAndBatchPages) {
    const struct {
        LogPage page;
        int entries;
    } cases[] = {{LogPage::Configuration, 2}, {LogPage::Batch, 2}, {LogPage::None, 0}};
    // The separator and x make two entries on the pages that show the log, and none on
    // LogPage::None.
    for (const auto& c : cases) {
        RecordingSink pageSink;
        pageSink.page = c.page;
        Clogcontroller::SetSink(&pageSink);
        Clogcontroller::LogSeparator();
        Clogcontroller::Log(QStringLiteral("x"));
        EXPECT_EQ(pageSink.entries.size(), c.entries) << int(c.page);
        // Pending events run after every entry added, so each shows at once.
        EXPECT_EQ(pageSink.processedEvents, c.entries);
        // The page is read at each call, so switching it takes effect on the very next entry.
        pageSink.page = LogPage::Configuration;
        Clogcontroller::Log(QStringLiteral("later"));
        EXPECT_EQ(pageSink.entries.size(), c.entries + 1); // nothing was kept for later
    }
    Clogcontroller::SetSink(nullptr);
    Clogcontroller::Log(QStringLiteral("no window")); // dropped without harm
}

TEST_F(LogControllerTest, EntriesKeepCallOrderAndEventsRunAfterEachOne) {
    Clogcontroller::Log(QStringLiteral("first"));
    Clogcontroller::Log(QStringLiteral("second"));
    ASSERT_EQ(sink.entries.size(), 2);
    EXPECT_TRUE(sink.entries[0].endsWith(QStringLiteral(" - first\n")));
    EXPECT_TRUE(sink.entries[1].endsWith(QStringLiteral(" - second\n")));
    // There are zero event runs before the first entry and one before the second, so events run
    // after each entry, not ahead of it.
    EXPECT_EQ(sink.eventsBeforeEntry, QList<int>({0, 1}));
    EXPECT_EQ(sink.processedEvents, 2);
}

TEST_F(LogControllerTest, SwitchedOffLogAddsNothingButMessagesStillShow) {
    // Only the log is switched off here. After the reset, messages stay on, so the report's
    // message still shows.
    Cconfigurationcontroller::SetLogEnabled(false);
    Clogcontroller::Log(QStringLiteral("x"));
    Clogcontroller::LogSeparator();
    Clogcontroller::Report(LogPage::Configuration, QStringLiteral("failed"));
    EXPECT_TRUE(sink.entries.isEmpty());
    // With no entry added, no events are processed either.
    EXPECT_EQ(sink.processedEvents, 0);
    EXPECT_EQ(sink.messages, QStringList({QStringLiteral("failed")}));
}

TEST_F(LogControllerTest, ReportShowsAMessageThenLogsIt) {
    // Each row gives the page, the messages switch and the log switch, then the expected counts.
    // Messages follow their switch on the configuration page but show on the batch page even when
    // switched off, while the entry follows the log switch alone.
    const struct {
        LogPage page;
        bool messagesEnabled;
        bool logEnabled;
        int messages;
        int entries;
    } cases[] = {
        {LogPage::Configuration, true, true, 1, 1},
        {LogPage::Configuration, false, true, 0, 1},
        {LogPage::Batch, false, true, 1, 1},          // the batch page always shows it
        {LogPage::Configuration, false, false, 0, 0}, // a monitoring refresh: silent
    };
    for (const auto& c : cases) {
        RecordingSink pageSink;
        pageSink.page = c.page;
        Clogcontroller::SetSink(&pageSink);
        Cconfigurationcontroller::SetMessagesEnabled(c.messagesEnabled);
        Cconfigurationcontroller::SetLogEnabled(c.logEnabled);
        // The page is passed to Report itself and is also set as the sink's visible page.
        Clogcontroller::Report(c.page, QStringLiteral("Port could not be opened."));
        EXPECT_EQ(pageSink.messages.size(), c.messages) << int(c.page) << c.messagesEnabled;
        EXPECT_EQ(pageSink.entries.size(), c.entries) << int(c.page) << c.logEnabled;
        if (c.entries == 1) {
            EXPECT_TRUE(
                pageSink.entries[0].endsWith(QStringLiteral(" - Port could not be opened.\n")));
        }
    }
}

} // namespace
