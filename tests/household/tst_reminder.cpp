// SPDX-FileCopyrightText: 2026 Dorun-Projekt
// SPDX-License-Identifier: GPL-3.0-or-later

// The anniversary reminder: when it speaks, what it says, and the wedding on 29 February.
#include "household/DateModel.h"
#include "household/Haushalt.h"
#include "household/Reminder.h"
#include "household/ReminderDay.h"

#include "FileFixtures.h"
#include "TestSupport.h"

#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using namespace dorun;
using namespace dorun::testing;

// The reminder reads the global Haushalt rather than taking arguments, so each reminder test
// rebuilds that record from THaushalt{} before calling it; the file tests work only on paths they
// build themselves.
class TestReminder : public QObject {
    Q_OBJECT

  private slots:
    // Each row checks the rule the cases bear out: a message appears only when the days to the
    // next anniversary are at least 0 and at most Voraus. For example, with a wedding on
    // 12.06.1990 and today 13.06.2024, the next anniversary is 12.06.2025, 364 days ahead and the
    // 35th, so a lead of 364 speaks and 363 stays silent.
    void reminder_data() {
        QTest::addColumn<QDate>("wedding"); // invalid: no wedding date stored (day 0)
        QTest::addColumn<QDate>("today");
        QTest::addColumn<int>("voraus");
        QTest::addColumn<QString>("expected"); // empty: no message
        const QDate june12(1990, 6, 12);
        auto row = [](const char *name, QDate wedding, QDate today, int voraus,
                      const char *expected) {
            QTest::newRow(name) << wedding << today << voraus << QString::fromUtf8(expected);
        };
        row("on the day, lead 0", june12, {2024, 6, 12}, 0,
            "Ihr habt heute Euren 34. Hochzeitstag!");
        row("on the day, lead 400", june12, {2024, 6, 12}, 400,
            "Ihr habt heute Euren 34. Hochzeitstag!");
        row("one day before, lead 1", june12, {2024, 6, 11}, 1,
            "Ihr habt in 1 Tagen Euren 34. Hochzeitstag!");
        row("one day before, lead 0", june12, {2024, 6, 11}, 0, "");
        row("day after, lead 364", june12, {2024, 6, 13}, 364,
            "Ihr habt in 364 Tagen Euren 35. Hochzeitstag!");
        row("day after, lead 363", june12, {2024, 6, 13}, 363, "");
        // From 13.06.2023 to 12.06.2024 the span crosses 29.02.2024, so it counts 365 days, not
        // 364; the next row shows that a lead of 364 is then too short.
        row("day after across a leap day", june12, {2023, 6, 13}, 365,
            "Ihr habt in 365 Tagen Euren 34. Hochzeitstag!");
        row("across a leap day, lead 364", june12, {2023, 6, 13}, 364, "");
        // A negative lead silences even the day itself, although a lead of 0 speaks on the day.
        row("negative lead, on the day", june12, {2024, 6, 12}, -1, "");
        row("negative lead, lowest", june12, {2024, 6, 12}, std::numeric_limits<int>::min(), "");
        // The maximum int lead must not overflow the comparison: from 01.01.2024 it is
        // 31+29+31+30+31+11 = 163 days to 12.06.2024.
        row("largest lead", june12, {2024, 1, 1}, std::numeric_limits<int>::max(),
            "Ihr habt in 163 Tagen Euren 34. Hochzeitstag!");
        // The count rolls into the next year: 31.12.2024 to 01.01.2025 is 1 day, and the
        // anniversary number becomes 2025−1990 = 35.
        row("1 January, seen on 31 December", QDate(1990, 1, 1), {2024, 12, 31}, 1,
            "Ihr habt in 1 Tagen Euren 35. Hochzeitstag!");
        row("31 December on the day", QDate(1990, 12, 31), {2024, 12, 31}, 0,
            "Ihr habt heute Euren 34. Hochzeitstag!");
        // With no date stored, day 0 is used as is: 300 days from 05.03.2024 is 30.12.2024, and
        // the count of 125 puts that day 0 in 1899.
        row("no wedding date stored", QDate(), {2024, 3, 5}, 300,
            "Ihr habt in 300 Tagen Euren 125. Hochzeitstag!");
        // Weddings that are not yet in the past are not rejected; the number is simply the year
        // difference, which gives 0 here and −6 in the next row.
        row("wedding later this year", QDate(2024, 6, 12), {2024, 6, 11}, 1,
            "Ihr habt in 1 Tagen Euren 0. Hochzeitstag!");
        row("wedding in a later year", QDate(2030, 6, 12), {2024, 6, 11}, 1,
            "Ihr habt in 1 Tagen Euren -6. Hochzeitstag!");
        // A wedding on 29 February: 28 February stands for it in common years.
        const QDate leapDay(2000, 2, 29);
        row("29.02., common year, day before 28.02.", leapDay, {2023, 2, 27}, 1,
            "Ihr habt in 1 Tagen Euren 23. Hochzeitstag!");
        row("29.02., common year, on 28.02.", leapDay, {2023, 2, 28}, 0,
            "Ihr habt heute Euren 23. Hochzeitstag!");
        // From 01.03.2023, the next 29 February is 29.02.2024: 366 days to 01.03.2024 less one
        // gives 365.
        row("29.02., common year, 01.03. looks to the leap year", leapDay, {2023, 3, 1}, 365,
            "Ihr habt in 365 Tagen Euren 24. Hochzeitstag!");
        row("29.02., common year, 01.03., lead 364", leapDay, {2023, 3, 1}, 364, "");
        row("29.02., leap year, on 28.02.", leapDay, {2024, 2, 28}, 1,
            "Ihr habt in 1 Tagen Euren 24. Hochzeitstag!");
        row("29.02., leap year, on the day", leapDay, {2024, 2, 29}, 0,
            "Ihr habt heute Euren 24. Hochzeitstag!");
        row("29.02., leap year, 01.03. looks to a common year", leapDay, {2024, 3, 1}, 364,
            "Ihr habt in 364 Tagen Euren 25. Hochzeitstag!");
        // 2100 is divisible by 100 but not by 400, so it is a common year and 28 February counts
        // as the day.
        row("29.02., century year 2100 is common", leapDay, {2100, 2, 28}, 0,
            "Ihr habt heute Euren 100. Hochzeitstag!");
        // 31 January days plus 28 reaches 28.02.2023, giving 59.
        row("29.02., 31 December before a common year", leapDay, {2022, 12, 31}, 59,
            "Ihr habt in 59 Tagen Euren 23. Hochzeitstag!");
    }
    // Pins the clock to the row's day, builds a fresh Haushalt, and expects either no box or
    // exactly one Information box captioned "Information". It also checks that the reminder leaves
    // the stored date and lead unchanged.
    void reminder() {
        QFETCH(QDate, wedding);
        QFETCH(QDate, today);
        QFETCH(int, voraus);
        QFETCH(QString, expected);
        // Kept alive until the end of the function, so the clock stays pinned to today while the
        // reminder runs.
        const FixedToday fixed(today.year(), unsigned(today.month()), unsigned(today.day()));
        ShortDateFormat = "dd.mm.yy";
        // Resetting the record keeps fields from the previous row from leaking into this one.
        Haushalt = THaushalt{};
        // An invalid QDate leaves HochDatum at its THaushalt{} default, which is the row for no
        // stored date.
        if (wedding.isValid())
            Haushalt.HochDatum =
                EncodeDate(wedding.year(), unsigned(wedding.month()), unsigned(wedding.day()));
        Haushalt.Voraus = voraus;
        // Without this flag the reminder stays silent, as silentWhileSwitchedOff shows.
        Haushalt.Warnen = true;
        // This snapshot is what the last two comparisons check against.
        const THaushalt before = Haushalt;

        RecordingMessageBoxes boxes;
        AnniversaryReminder(boxes);

        if (expected.isEmpty()) {
            QVERIFY(boxes.shown.empty());
        } else {
            QCOMPARE(boxes.shown.size(), std::size_t(1));
            QCOMPARE(boxes.shown[0].kind, MessageKind::Information);
            QCOMPARE(QString::fromStdString(boxes.shown[0].caption), QString("Information"));
            QCOMPARE(QString::fromStdString(boxes.shown[0].text), expected);
        }
        QCOMPARE(Haushalt.HochDatum, before.HochDatum);
        QCOMPARE(Haushalt.Voraus, before.Voraus);
    }

    // Switched off, the reminder itself stays silent on the day, whatever lead is stored:
    // not only because its caller asks first.
    void silentWhileSwitchedOff() {
        const FixedToday fixed(2024, 6, 12);
        ShortDateFormat = "dd.mm.yy";
        Haushalt = THaushalt{};
        Haushalt.HochDatum = EncodeDate(1990, 6, 12);
        // On the day with a lead of 400 the reminder would speak if switched on; compare the "on
        // the day, lead 400" row.
        Haushalt.Voraus = 400;
        Haushalt.Warnen = false;
        RecordingMessageBoxes boxes;
        AnniversaryReminder(boxes);
        QVERIFY(boxes.shown.empty());
        // The text source is silent too, not only the box.
        QCOMPARE(AnniversaryReminderText(), std::optional<std::string>());
    }

    void reminderDayFileLocation_data() {
        QTest::addColumn<QByteArray>("stateHome"); // empty: unset
        QTest::addColumn<QString>("expected");
        QTest::newRow("XDG_STATE_HOME")
            << QByteArray("/run/state") << "/run/state/dorun/letzte-erinnerung";
        // With XDG_STATE_HOME unset, the path falls back to HOME/.local/state.
        QTest::newRow("unset") << QByteArray() << "/home/anna/.local/state/dorun/letzte-erinnerung";
        // A relative XDG_STATE_HOME is treated as unset, as the XDG base directory rules require
        // absolute paths.
        QTest::newRow("relative, ignored")
            << QByteArray("state") << "/home/anna/.local/state/dorun/letzte-erinnerung";
    }
    void reminderDayFileLocation() {
        QFETCH(QByteArray, stateHome);
        QFETCH(QString, expected);
        // Both variables are saved so the process environment can be put back for later tests.
        const QByteArray home = qgetenv("HOME");
        const QByteArray state = qgetenv("XDG_STATE_HOME");
        qputenv("HOME", "/home/anna");
        stateHome.isEmpty() ? qunsetenv("XDG_STATE_HOME") : qputenv("XDG_STATE_HOME", stateHome);
        const std::filesystem::path file = ReminderDayFile();
        // The environment is restored before QCOMPARE, because a failing comparison returns at
        // once and would otherwise leave it changed.
        qputenv("HOME", home);
        state.isEmpty() ? qunsetenv("XDG_STATE_HOME") : qputenv("XDG_STATE_HOME", state);
        QCOMPARE(QString::fromStdString(file.string()), expected);
    }

    // Written private to the user, read back; what is not a day counts as no reminder yet.
    void reminderDayFile() {
        QTemporaryDir dir;
        const std::filesystem::path file =
            dir.path().toStdString() + "/state/dorun/letzte-erinnerung";
        // Neither the file nor its folders exist yet, which reads as no reminder.
        QCOMPARE(ReadReminderDay(file), std::optional<TDateTime>());
        // Writing creates the missing state and dorun folders.
        QVERIFY(WriteReminderDay(file, EncodeDate(2024, 3, 5)));
        QCOMPARE(ReadReminderDay(file), std::optional<TDateTime>(EncodeDate(2024, 3, 5)));
        // The day is stored as dd.mm.yyyy followed by a newline.
        QCOMPARE(readFile(file), std::string("05.03.2024\n"));
        struct stat status {};
        QCOMPARE(::stat(file.c_str(), &status), 0);
        QCOMPARE(status.st_mode & 07777, mode_t(0600));
        // Both folders the write created must be private to the user.
        for (const auto &folder : {file.parent_path(), file.parent_path().parent_path()}) {
            QCOMPARE(::stat(folder.c_str(), &status), 0);
            QCOMPARE(status.st_mode & 07777, mode_t(0700));
        }
        // A second write replaces the day rather than failing on the existing file.
        QVERIFY(WriteReminderDay(file, EncodeDate(2024, 3, 6)));
        QCOMPARE(ReadReminderDay(file), std::optional<TDateTime>(EncodeDate(2024, 3, 6)));
        // An empty file, text that is not a date, and an impossible date such as 31.02. all read
        // as no reminder.
        for (const char *damaged : {"", "gestern\n", "31.02.2024\n"}) {
            writeFile(file, damaged);
            QCOMPARE(ReadReminderDay(file), std::optional<TDateTime>());
        }
    }

    // Root reminding a user at login (run as root with the user's HOME) keeps the day as that
    // user: the folders it makes and the file belong to the user, who can still make folders of
    // their own beside them.
    void rootKeepsTheDayAsTheUser() {
        // Only an effective uid of 0 can create and hand over folders in a home owned by another
        // user.
        if (geteuid() != 0)
            QSKIP("needs root to write in another user's folder");
        QTemporaryDir dir;
        const std::filesystem::path base = dir.path().toStdString();
        const OpenToOthers passable(base);
        makeFoldersOfNobody(base, "home");
        const std::filesystem::path file = base / "home/.local/state/dorun/letzte-erinnerung";
        QVERIFY(WriteReminderDay(file, EncodeDate(2024, 3, 5)));
        QCOMPARE(ReadReminderDay(file), std::optional<TDateTime>(EncodeDate(2024, 3, 5)));
        // Every level the write created, from .local down to the file, must belong to NobodyId in
        // both uid and gid, with the private modes shown.
        for (const auto &[path, mode] : {std::pair{file, 0600},
                                         {file.parent_path(), 0700},
                                         {base / "home/.local/state", 0700},
                                         {base / "home/.local", 0700}}) {
            QCOMPARE(ownerAndMode(path), (OwnerAndMode{NobodyId, gid_t(NobodyId), mode_t(mode)}));
        }
        // Making share beside state succeeds as that user, so .local is the user's own and
        // writable.
        QCOMPARE(asNobody([&] {
                     return ::mkdir((base / "home/.local/share").c_str(), 0700) == 0 ? 0 : 1;
                 }),
                 0);
    }

    // Through a link the user planted at a folder of root's, root neither reads the day kept
    // there nor writes one.
    void rootFollowsNoUsersLinkToRoot() {
        if (geteuid() != 0)
            QSKIP("needs root to write in another user's folder");
        QTemporaryDir dir;
        const std::filesystem::path base = dir.path().toStdString();
        const OpenToOthers passable(base);
        // The returned folder is root's, reached from the user's tree through the planted link at
        // "state".
        const std::filesystem::path rootsFolder =
            plantUsersLinkToRoot(base, "home/.local/state/dorun", "state");
        std::filesystem::create_directory(rootsFolder);
        std::filesystem::permissions(rootsFolder, std::filesystem::perms(0700));
        // A valid day sits behind the link, so a nullopt read below comes from refusing the link,
        // not from bad content.
        writeFile(rootsFolder / "letzte-erinnerung", "05.03.2024\n");
        const std::filesystem::path file = base / "home/.local/state/dorun/letzte-erinnerung";
        QCOMPARE(ReadReminderDay(file), std::optional<TDateTime>());
        QVERIFY(!WriteReminderDay(file, EncodeDate(2024, 3, 6)));
        // Root's file keeps its old day.
        QCOMPARE(readFile(rootsFolder / "letzte-erinnerung"), std::string("05.03.2024\n"));
        // Exactly one entry remains, so the refused write left no new or temporary file in root's
        // folder.
        QCOMPARE(std::distance(std::filesystem::directory_iterator(rootsFolder),
                               std::filesystem::directory_iterator()),
                 1);
    }
};

// Runs the tests without creating an application object, which none of these tests need.
QTEST_APPLESS_MAIN(TestReminder)
#include "tst_reminder.moc"
