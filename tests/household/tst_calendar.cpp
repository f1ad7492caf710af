// SPDX-FileCopyrightText: 2026 Dorun-Projekt
// SPDX-License-Identifier: GPL-3.0-or-later

// The calendar file: what libical reads back from it, its alarms, UIDs that outlive a change,
// the same bytes from the same household, the file written whole or not at all, and root's
// writes into a user's folders done as that user.
#include "household/Calendar.h"
#include "household/DateModel.h"
#include "household/Errors.h"
#include "household/HouseholdDays.h"
#include "household/ProfileText.h"

#include "FileFixtures.h"

#include <QTemporaryDir>
#include <QTest>

#include <libical/ical.h>

#include <algorithm>
#include <map>
#include <memory>
#include <optional>

#include <sys/stat.h>

using namespace dorun;
using namespace dorun::testing;

namespace {

struct ComponentFree {
    void operator()(icalcomponent *component) const { icalcomponent_free(component); }
};
using Component = std::unique_ptr<icalcomponent, ComponentFree>;

// Anna, born 04.06.1969; Bernd, born 29.02.1972; nobody third; the wedding on 19.10.1996.
const std::string Household = "[Namen]\nName1=Anna\nDatum1=04.06.1969\nName2=Bernd\n"
                              "Datum2=29.02.1972\nName3=\nDatum3=01.01.1980\n"
                              "[Hochzeit]\nDatum=19.10.1996\n";
// 05.03.2024 12:00:00 UTC
constexpr std::int64_t Stamp = 1709640000;

HouseholdDates householdOf(const std::string &ini) { return ReadHouseholdDates(ProfileText(ini)); }

// What a calendar program takes from an event.
struct Event {
    std::string summary, start, rule, description, trigger;
};

QString shown(const Event &event) {
    return QString::fromStdString(event.summary + " | " + event.start + " | " + event.rule + " | " +
                                  event.trigger);
}

std::string propertyText(icalcomponent *component, icalproperty_kind kind) {
    icalproperty *property = icalcomponent_get_first_property(component, kind);
    return property ? icalproperty_get_value_as_string(property) : "";
}

// The events of a calendar text by UID, as libical parses them; none when libical cannot read
// the text or its restriction check finds a fault in it.
std::map<std::string, Event> eventsOf(const std::string &text) {
    const Component calendar(icalparser_parse_string(text.c_str()));
    std::map<std::string, Event> events;
    if (!calendar || icalrestriction_check(calendar.get()) != 1 ||
        icalcomponent_count_errors(calendar.get()) != 0) {
        qWarning("libical finds faults in:\n%s", text.c_str());
        return events;
    }
    for (icalcomponent *event =
             icalcomponent_get_first_component(calendar.get(), ICAL_VEVENT_COMPONENT);
         event; event = icalcomponent_get_next_component(calendar.get(), ICAL_VEVENT_COMPONENT)) {
        Event read{icalcomponent_get_summary(event), propertyText(event, ICAL_DTSTART_PROPERTY),
                   propertyText(event, ICAL_RRULE_PROPERTY), icalcomponent_get_description(event),
                   ""};
        if (icalcomponent *alarm = icalcomponent_get_first_component(event, ICAL_VALARM_COMPONENT))
            read.trigger = propertyText(alarm, ICAL_ACTION_PROPERTY) + " " +
                           propertyText(alarm, ICAL_TRIGGER_PROPERTY);
        events[icalcomponent_get_uid(event)] = read;
    }
    return events;
}

std::vector<std::string> filesIn(const std::filesystem::path &folder) {
    std::vector<std::string> names;
    for (const auto &entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace

class TestCalendar : public QObject {
    Q_OBJECT

  private slots:
    // libical reads the file back without a fault, and finds the days where they belong.
    void readBack() {
        const std::string text = HouseholdCalendar(householdOf(Household), Stamp);
        const Component calendar(icalparser_parse_string(text.c_str()));
        QVERIFY(calendar);
        QCOMPARE(icalrestriction_check(calendar.get()), 1);
        QCOMPARE(icalcomponent_count_errors(calendar.get()), 0);
        QCOMPARE(propertyText(calendar.get(), ICAL_PRODID_PROPERTY),
                 std::string("-//Dorun-Projekt//Dorun " DORUN_VERSION "//DE"));
        QCOMPARE(propertyText(calendar.get(), ICAL_NAME_PROPERTY), std::string("Dorun"));

        const std::map<std::string, Event> events = eventsOf(text);
        // Three yearly days, 40 round days of each person, 30 of the marriage.
        QCOMPARE(events.size(), std::size_t(3 + 40 + 40 + 30));
        const std::map<std::string, QString> expected{
            {"geburtstag-person1@org.example.dorun",
             "Geburtstag von Anna | 19690604 | FREQ=YEARLY | "},
            {"geburtstag-person2@org.example.dorun",
             "Geburtstag von Bernd | 19720229 | FREQ=YEARLY;BYMONTHDAY=-1;BYMONTH=2 | "},
            {"hochzeitstag@org.example.dorun", "Hochzeitstag | 19961019 | FREQ=YEARLY | "},
            {"tage-person1-1000@org.example.dorun", "Anna ist 1.000 Tage alt | 19720229 |  | "},
            {"tage-person1-20000@org.example.dorun", "Anna ist 20.000 Tage alt | 20240307 |  | "},
            {"tage-person1-40000@org.example.dorun", "Anna ist 40.000 Tage alt | 20781209 |  | "},
            {"tage-person2-20000@org.example.dorun", "Bernd ist 20.000 Tage alt | 20261202 |  | "},
            {"tage-ehe-10000@org.example.dorun",
             "Ihr seid 10.000 Tage verheiratet | 20240306 |  | "},
            {"tage-ehe-30000@org.example.dorun",
             "Ihr seid 30.000 Tage verheiratet | 20781208 |  | "},
        };
        for (const auto &[uid, event] : expected) {
            QVERIFY2(events.count(uid), uid.c_str());
            QCOMPARE(shown(events.at(uid)), event);
        }
        QVERIFY(!events.count("tage-person1-41000@org.example.dorun"));
        QVERIFY(!events.count("tage-ehe-31000@org.example.dorun"));
        QVERIFY(!events.count("geburtstag-person3@org.example.dorun"));
        QCOMPARE(events.at("geburtstag-person2@org.example.dorun").description,
                 std::string("Geboren am 29. Februar 1972. In Jahren ohne 29. Februar am 28. "
                             "Februar."));
        QCOMPARE(events.at("tage-ehe-10000@org.example.dorun").description,
                 std::string("Geheiratet am 19. Oktober 1996."));
    }

    // Folding, escaping, line ends and UTF-8 are libical's: a name with the characters that
    // iCalendar escapes comes back as it was, in lines of at most 75 octets ending in CR LF.
    void namesComeBackAsTheyWere() {
        const std::string name = "Jörg; \"Jo\", der Ältere \\ mit einem Namen, der über mehr als "
                                 "eine Zeile von fünfundsiebzig Zeichen geht";
        const std::string text = HouseholdCalendar(
            householdOf("[Namen]\nName1=" + name + "\nDatum1=04.06.1969\n"), Stamp);
        QCOMPARE(eventsOf(text).at("geburtstag-person1@org.example.dorun").summary,
                 "Geburtstag von " + name);
        std::size_t start = 0;
        for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos;
             start = end + 2) {
            QVERIFY2(end - start <= 75, text.substr(start, end - start).c_str());
            QVERIFY(text.substr(start, end - start).find('\n') == std::string::npos);
        }
        QCOMPARE(start, text.size());
    }

    // A display alarm the lead's days before each event, only with the reminder on.
    void alarms_data() {
        QTest::addColumn<QString>("reminder");
        QTest::addColumn<QString>("trigger"); // "": no alarm
        QTest::newRow("on, 3 days") << "Warnen=1\nVoraus=3\n"
                                    << "DISPLAY -P3D";
        QTest::newRow("on, 14 days") << "Warnen=1\nVoraus=14\n"
                                     << "DISPLAY -P14D";
        QTest::newRow("on, on the day") << "Warnen=1\nVoraus=0\n"
                                        << "DISPLAY PT0S";
        QTest::newRow("on, negative lead") << "Warnen=1\nVoraus=-1\n"
                                           << "";
        QTest::newRow("off") << "Warnen=0\nVoraus=3\n"
                             << "";
    }
    void alarms() {
        QFETCH(QString, reminder);
        QFETCH(QString, trigger);
        const std::string text =
            HouseholdCalendar(householdOf(Household + reminder.toStdString()), Stamp);
        const std::map<std::string, Event> events = eventsOf(text);
        QCOMPARE(events.size(), std::size_t(113));
        for (const auto &[uid, event] : events)
            QCOMPARE(QString::fromStdString(event.trigger), trigger);
    }

    // The same household gives the same bytes, stamped with the given time; a change of a
    // date or a name keeps every UID, so that a calendar updates its events.
    void stableAcrossExports() {
        const std::string first = HouseholdCalendar(householdOf(Household), Stamp);
        QCOMPARE(HouseholdCalendar(householdOf(Household), Stamp), first);
        QVERIFY(first.find("DTSTAMP:20240305T120000Z\r\n") != std::string::npos);
        QVERIFY(first.find("DTSTAMP:") != std::string::npos &&
                first.find("DTSTAMP:20240305T120000Z") == first.find("DTSTAMP:"));

        std::string changed = Household;
        changed.replace(changed.find("04.06.1969"), 10, "05.06.1969");
        changed.replace(changed.find("Bernd"), 5, "Berthold");
        const std::map<std::string, Event> before = eventsOf(first);
        const std::map<std::string, Event> after =
            eventsOf(HouseholdCalendar(householdOf(changed), Stamp + 60));
        QCOMPARE(after.size(), before.size());
        for (const auto &[uid, event] : before)
            QVERIFY2(after.count(uid), uid.c_str());
        QCOMPARE(after.at("geburtstag-person1@org.example.dorun").start, std::string("19690605"));
        QCOMPARE(after.at("geburtstag-person2@org.example.dorun").summary,
                 std::string("Geburtstag von Berthold"));
    }

    // libical writes no date after the year 3000: the calendar ends with 31.12.3000, and a
    // person born later has no events in it (rather than events on a date of zeros).
    void endOfTheCalendarsRange() {
        const std::string text =
            HouseholdCalendar(householdOf("[Namen]\nName1=Anna\nDatum1=01.01.2990\nName2=Bernd\n"
                                          "Datum2=01.01.9990\n"),
                              Stamp);
        const std::map<std::string, Event> events = eventsOf(text);
        // 4,016 days from 01.01.2990 to 31.12.3000: four round days.
        QCOMPARE(events.size(), std::size_t(1 + 4));
        QCOMPARE(events.at("tage-person1-4000@org.example.dorun").start, std::string("30001215"));
        QVERIFY(text.find("00000000") == std::string::npos);
    }

    void keptCalendarFileLocation_data() {
        QTest::addColumn<QByteArray>("dataHome"); // empty: unset
        QTest::addColumn<QString>("expected");
        QTest::newRow("XDG_DATA_HOME") << QByteArray("/srv/data") << "/srv/data/dorun/dorun.ics";
        QTest::newRow("unset") << QByteArray() << "/home/anna/.local/share/dorun/dorun.ics";
        QTest::newRow("relative, ignored")
            << QByteArray("data") << "/home/anna/.local/share/dorun/dorun.ics";
    }
    void keptCalendarFileLocation() {
        QFETCH(QByteArray, dataHome);
        QFETCH(QString, expected);
        const QByteArray home = qgetenv("HOME");
        const QByteArray data = qgetenv("XDG_DATA_HOME");
        qputenv("HOME", "/home/anna");
        dataHome.isEmpty() ? qunsetenv("XDG_DATA_HOME") : qputenv("XDG_DATA_HOME", dataHome);
        const std::filesystem::path file = KeptCalendarFile();
        qputenv("HOME", home);
        data.isEmpty() ? qunsetenv("XDG_DATA_HOME") : qputenv("XDG_DATA_HOME", data);
        QCOMPARE(QString::fromStdString(file.string()), expected);
    }

    // Kept current: made with its folder, private to the user; left alone while it is equal;
    // replaced when the settings change; nothing without a settings file.
    void keptCurrent() {
        QTemporaryDir dir;
        const std::filesystem::path folder = dir.path().toStdString();
        const std::filesystem::path settings = folder / "config" / "DORUN.INI";
        const std::filesystem::path calendar = folder / "data" / "dorun" / "dorun.ics";
        QCOMPARE(KeepCalendarCurrent(settings, calendar), std::optional<std::string>());
        QVERIFY(!std::filesystem::exists(folder / "data"));

        std::filesystem::create_directories(settings.parent_path());
        writeFile(settings, Household);
        // Without a home folder there is no calendar file to keep.
        QCOMPARE(KeepCalendarCurrent(settings, {}), std::optional<std::string>());
        QVERIFY(!std::filesystem::exists(folder / "data"));
        QCOMPARE(KeepCalendarCurrent(settings, calendar), std::optional<std::string>());
        struct stat first {};
        QCOMPARE(::stat(calendar.c_str(), &first), 0);
        QCOMPARE(first.st_mode & 07777, mode_t(0600));
        struct stat made {};
        QCOMPARE(::stat(calendar.parent_path().c_str(), &made), 0);
        QCOMPARE(made.st_mode & 07777, mode_t(0700));
        HouseholdFile read = ReadHouseholdFile(settings);
        QCOMPARE(readFile(calendar), HouseholdCalendar(read.dates, read.modified));

        QCOMPARE(KeepCalendarCurrent(settings, calendar), std::optional<std::string>());
        struct stat again {};
        QCOMPARE(::stat(calendar.c_str(), &again), 0);
        QCOMPARE(again.st_ino, first.st_ino);

        writeFile(settings, Household + "Warnen=1\n");
        QCOMPARE(KeepCalendarCurrent(settings, calendar), std::optional<std::string>());
        QCOMPARE(::stat(calendar.c_str(), &again), 0);
        QVERIFY(again.st_ino != first.st_ino);
        read = ReadHouseholdFile(settings);
        QCOMPARE(readFile(calendar), HouseholdCalendar(read.dates, read.modified));
    }

    // Root keeping the calendar for a user (run as root with the user's HOME) keeps it as that
    // user: the folders it makes and the file belong to the user, who can still make folders of
    // their own beside them.
    void rootKeepsTheCalendarAsTheUser() {
        if (geteuid() != 0)
            QSKIP("needs root to write in another user's folder");
        QTemporaryDir dir;
        const std::filesystem::path base = dir.path().toStdString();
        const OpenToOthers passable(base);
        const std::filesystem::path settings = base / "DORUN.INI";
        writeFile(settings, Household);
        makeFoldersOfNobody(base, "home");
        const std::filesystem::path calendar = base / "home/.local/share/dorun/dorun.ics";
        QCOMPARE(KeepCalendarCurrent(settings, calendar), std::optional<std::string>());
        for (const auto &[path, mode] : {std::pair{calendar, 0600},
                                         {calendar.parent_path(), 0700},
                                         {base / "home/.local/share", 0700},
                                         {base / "home/.local", 0700}}) {
            QCOMPARE(ownerAndMode(path), (OwnerAndMode{NobodyId, gid_t(NobodyId), mode_t(mode)}));
        }
        QCOMPARE(asNobody([&] {
                     return ::mkdir((base / "home/.local/state").c_str(), 0700) == 0 ? 0 : 1;
                 }),
                 0);
    }

    // Through a link the user planted at a folder of root's, root writes no calendar there,
    // neither the kept one nor one written out.
    void rootFollowsNoUsersLinkToRoot() {
        if (geteuid() != 0)
            QSKIP("needs root to write in another user's folder");
        QTemporaryDir dir;
        const std::filesystem::path base = dir.path().toStdString();
        const OpenToOthers passable(base);
        const std::filesystem::path settings = base / "DORUN.INI";
        writeFile(settings, Household);
        const std::filesystem::path rootsFolder =
            plantUsersLinkToRoot(base, "home/.local/share/dorun", "data");
        std::filesystem::create_directory(rootsFolder);
        std::filesystem::permissions(rootsFolder, std::filesystem::perms(0700));
        const std::filesystem::path calendar = base / "home/.local/share/dorun/dorun.ics";
        const std::string refused = "Kann nicht nach " + calendar.string() + " schreiben: ";
        const std::optional<std::string> kept = KeepCalendarCurrent(settings, calendar);
        QVERIFY2(kept && kept->starts_with(refused), kept ? kept->c_str() : "kept");
        QVERIFY(std::filesystem::is_empty(rootsFolder));
        try {
            WriteCalendar(calendar, "BEGIN:VCALENDAR\r\nEND:VCALENDAR\r\n");
            QFAIL("written");
        } catch (const EWriteError &error) {
            QVERIFY2(std::string(error.what()).starts_with(refused), error.what());
        }
        QVERIFY(std::filesystem::is_empty(rootsFolder));
    }

    // A file that cannot be written: the path and the system's reason, nothing left behind.
    void refusedWrites_data() {
        QTest::addColumn<QString>("target"); // within the temporary folder
        QTest::addColumn<QString>("reason");
        QTest::addColumn<int>("sizeLimit"); // the largest file that may be written; 0: none
        QTest::newRow("missing folder") << "fehlt/dorun.ics"
                                        << "No such file or directory" << 0;
        QTest::newRow("a folder in its place") << "ordner"
                                               << "Is a directory" << 0;
        QTest::newRow("no room for all of it") << "dorun.ics"
                                               << "File too large" << 10;
    }
    void refusedWrites() {
        QFETCH(QString, target);
        QFETCH(QString, reason);
        QFETCH(int, sizeLimit);
        QTemporaryDir dir;
        const std::filesystem::path folder = dir.path().toStdString();
        std::filesystem::create_directory(folder / "ordner");
        const std::filesystem::path path = folder / target.toStdString();
        try {
            std::optional<FileSizeLimit> limit;
            if (sizeLimit)
                limit.emplace(rlim_t(sizeLimit));
            WriteCalendar(path, "BEGIN:VCALENDAR\r\nEND:VCALENDAR\r\n");
            QFAIL("written");
        } catch (const EWriteError &error) {
            QCOMPARE(QString::fromUtf8(error.what()), "Kann nicht nach " +
                                                          QString::fromStdString(path.string()) +
                                                          " schreiben: " + reason);
        }
        QCOMPARE(filesIn(folder), (std::vector<std::string>{"ordner"}));
        QVERIFY(std::filesystem::is_empty(folder / "ordner"));
    }
};

QTEST_APPLESS_MAIN(TestCalendar)
#include "tst_calendar.moc"
