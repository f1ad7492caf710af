// SPDX-FileCopyrightText: 2026 Dorun-Projekt
// SPDX-License-Identifier: GPL-3.0-or-later

#include "household/Calendar.h"

#include "household/Errors.h"
#include "household/Numbers.h"
#include "household/SettingsFileName.h"
#include "household/SettingsStorage.h"
#include "household/UserFolders.h"

#include <libical/ical.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>

namespace dorun {

namespace {

namespace fs = std::filesystem;

// Round days from the first up to these: a person's 40,000th day is past the age of 109, a
// marriage's 30,000th past 82 years.
constexpr std::int32_t PersonRoundDaysUpTo = 40'000;
// Each bound is used twice in calendarRoundDays: it sets how far the search for round days
// reaches, and it drops the round days of a member that lie beyond that member's own bound.
constexpr std::int32_t CoupleRoundDaysUpTo = 30'000;

// The suffix of every UID. UIDs are built from the member's place and the count, e.g.
// "tage-ehe-10000" plus this suffix, so the same household gives the same UIDs each time.
constexpr const char *UidDomain = "@org.example.dorun";

// libical writes dates up to the end of the year 3000 (a later one comes out as a null time),
// so the calendar ends there.
const TDateTime LastCalendarDay = EncodeDate(3000, 12, 31);

// Deleter for the calendar's root component. libical's icalcomponent_free also frees the
// properties and child components, so events added to the calendar are released with it.
struct ComponentFree {
    void operator()(icalcomponent *component) const { icalcomponent_free(component); }
};
using Component = std::unique_ptr<icalcomponent, ComponentFree>;

// Starting from icaltime_null_date makes the value a DATE without a time. DTSTART then marks an
// all-day event, and only year, month and day are copied in.
icaltimetype allDay(TDateTime day) {
    const std::chrono::year_month_day date = DecodeDate(day);
    icaltimetype time = icaltime_null_date();
    time.year = int(date.year());
    time.month = int(unsigned(date.month()));
    time.day = int(unsigned(date.day()));
    return time;
}

bool isLeapDay(TDateTime day) {
    const std::chrono::year_month_day date = DecodeDate(day);
    return date.month() == std::chrono::February && date.day() == std::chrono::day{29};
}

// Couples get "ehe", persons "person" plus their number. The UID therefore follows the place and
// does not change when a name or date is edited.
std::string placeOf(const Counted &who) {
    return who.IsCouple() ? "ehe" : "person" + IntToStr(who.person);
}

std::string sinceText(const Counted &who) {
    return (who.IsCouple() ? "Geheiratet am " : "Geboren am ") +
           FormatDateTime("d. mmmm yyyy", who.since);
}

// An all-day event on one day, or from that day on every year.
icalcomponent *allDayEvent(const std::string &uid, const std::string &summary,
                           const std::string &description, TDateTime day,
                           const icaltimetype &stamp) {
    // The returned component is owned by the caller until it is added to the calendar.
    icalcomponent *event = icalcomponent_new(ICAL_VEVENT_COMPONENT);
    icalcomponent_add_property(event, icalproperty_new_uid(uid.c_str()));
    icalcomponent_add_property(event, icalproperty_new_dtstamp(stamp));
    icalcomponent_add_property(event, icalproperty_new_dtstart(allDay(day)));
    icalcomponent_add_property(event, icalproperty_new_summary(summary.c_str()));
    icalcomponent_add_property(event, icalproperty_new_description(description.c_str()));
    // A day to remember, not time taken: it does not make anyone busy.
    icalcomponent_add_property(event, icalproperty_new_transp(ICAL_TRANSP_TRANSPARENT));
    return event;
}

// Every year on the day; a day of 29 February on the last day of February, which is 28
// February in common years, the day the reminder takes too.
icalproperty *yearly(TDateTime since) {
    // The rule is cleared first so every unset field holds libical's empty value. For a 29
    // February date, BYMONTH=2;BYMONTHDAY=-1 chooses the last day of February: the 29th in leap
    // years, the 28th otherwise. Any other date repeats on DTSTART's month and day.
    icalrecurrencetype rule;
    icalrecurrencetype_clear(&rule);
    rule.freq = ICAL_YEARLY_RECURRENCE;
    if (isLeapDay(since)) {
        rule.by_month[0] = 2;
        rule.by_month_day[0] = -1;
    }
    return icalproperty_new_rrule(rule);
}

void addAlarm(icalcomponent *event, std::int32_t lead, const std::string &summary) {
    icalcomponent *alarm = icalcomponent_new(ICAL_VALARM_COMPONENT);
    icalcomponent_add_property(alarm, icalproperty_new_action(ICAL_ACTION_DISPLAY));
    icaltriggertype trigger{};
    trigger.time = icaltime_null_time();
    trigger.duration = icaldurationtype_null_duration();
    // A positive lead puts the trigger that many days before the start, e.g. lead 3 gives -P3D. A
    // lead of 0 fires at the start. HouseholdCalendar adds no alarm when lead is negative, so the
    // unsigned cast sees no negative value.
    trigger.duration.is_neg = lead > 0;
    trigger.duration.days = unsigned(lead);
    icalcomponent_add_property(alarm, icalproperty_new_trigger(trigger));
    icalcomponent_add_property(alarm, icalproperty_new_description(summary.c_str()));
    icalcomponent_add_component(event, alarm);
}

icalcomponent *yearlyEvent(const Counted &who, const icaltimetype &stamp) {
    std::string description = sinceText(who) + ".";
    if (isLeapDay(who.since))
        description += " In Jahren ohne 29. Februar am 28. Februar.";
    icalcomponent *event =
        who.IsCouple() ? allDayEvent("hochzeitstag" + std::string(UidDomain), "Hochzeitstag",
                                     description, who.since, stamp)
                       : allDayEvent("geburtstag-" + placeOf(who) + UidDomain,
                                     "Geburtstag von " + who.name, description, who.since, stamp);
    icalcomponent_add_property(event, yearly(who.since));
    return event;
}

// The count is part of the UID, so each round day is a separate event. For example, a person's
// 20,000th and 30,000th days have different UIDs.
icalcomponent *roundDayEvent(const MarkedDay &day, const icaltimetype &stamp) {
    const std::string count = GroupedDigits(day.number);
    const std::string summary = day.who.IsCouple() ? "Ihr seid " + count + " Tage verheiratet"
                                                   : day.who.name + " ist " + count + " Tage alt";
    return allDayEvent("tage-" + placeOf(day.who) + "-" + IntToStr(day.number) + UidDomain, summary,
                       sinceText(day.who) + ".", day.date, stamp);
}

std::int32_t roundDaysUpTo(const Counted &who) {
    return who.IsCouple() ? CoupleRoundDaysUpTo : PersonRoundDaysUpTo;
}

// The search window ends on the latest bound day of any member, capped at the last day libical can
// write. Members share this window, so a couple's 35,000th day can fall inside a person's wider
// window. The erase_if step removes it because it exceeds the couple's 30,000 bound.
std::vector<MarkedDay> calendarRoundDays(const HouseholdDates &dates) {
    TDateTime last = MinDateTime;
    for (const Counted &who : dates.counted)
        last = std::max(last, who.since + roundDaysUpTo(who));
    std::vector<MarkedDay> days =
        MarkedDays(dates, MinDateTime, std::min(last, LastCalendarDay), YearlyDays::None);
    std::erase_if(days, [](const MarkedDay &day) { return day.number > roundDaysUpTo(day.who); });
    return days;
}

// Replaces the file whole; 0, or the system's error number of the step that failed.
int replaceWhole(const fs::path &path, const std::string &bytes, bool createFolder) {
    // errno is cleared so that a failed step which sets no error number reports EIO, not a value
    // left from earlier.
    errno = 0;
    const fs::path target = WriteTarget(path);
    if (createFolder && !CreateFolders(target.parent_path()))
        return errno ? errno : EIO;
    // An existing file is read only to keep its attributes for the replacement. When the read is
    // not Ok, nothing is kept.
    const RawFile now = ReadRawFile(target, 1);
    const std::optional<FileAttributes> kept =
        now.status == ReadStatus::Ok ? std::make_optional(now.attributes) : std::nullopt;
    // errno is cleared again because the read may have set it.
    errno = 0;
    if (!ReplaceFile(target, bytes, kept))
        return errno ? errno : EIO;
    return 0;
}

std::string refusedWrite(const fs::path &path, int error) {
    return "Kann nicht nach " + path.string() + " schreiben: " + std::strerror(error);
}

} // namespace

// The stamp is turned into a UTC time. That makes every event's DTSTAMP depend only on the
// argument and not on the local zone.
std::string HouseholdCalendar(const HouseholdDates &dates, std::int64_t stamp) {
    const icaltimetype stampTime =
        icaltime_from_timet_with_zone(time_t(stamp), 0, icaltimezone_get_utc_timezone());
    // The Component owns the whole tree. Each event passed to add becomes a child and is freed
    // with the calendar.
    const Component calendar(icalcomponent_new(ICAL_VCALENDAR_COMPONENT));
    icalcomponent_add_property(
        calendar.get(), icalproperty_new_prodid("-//Dorun-Projekt//Dorun " DORUN_VERSION "//DE"));
    icalcomponent_add_property(calendar.get(), icalproperty_new_version("2.0"));
    icalcomponent_add_property(calendar.get(), icalproperty_new_calscale("GREGORIAN"));
    // The calendar's name, as RFC 7986 gives it and as the calendar programs before it read it.
    icalcomponent_add_property(calendar.get(), icalproperty_new_name("Dorun"));
    icalproperty *name = icalproperty_new_x("Dorun");
    icalproperty_set_x_name(name, "X-WR-CALNAME");
    icalcomponent_add_property(calendar.get(), name);

    // Alarms are added only while the reminder is on and the lead is not negative.
    const bool alarms = dates.remind && dates.lead >= 0;
    // Each alarm repeats its event's summary as its description.
    const auto add = [&](icalcomponent *event) {
        if (alarms)
            addAlarm(event, dates.lead, icalcomponent_get_summary(event));
        icalcomponent_add_component(calendar.get(), event);
    };
    // Dates after LastCalendarDay are skipped because libical would write them as a null time.
    for (const Counted &who : dates.counted)
        if (who.since <= LastCalendarDay)
            add(yearlyEvent(who, stampTime));
    for (const MarkedDay &day : calendarRoundDays(dates))
        add(roundDayEvent(day, stampTime));

    // The _r variant returns a buffer the caller owns. It is copied into a string and then
    // released through libical.
    char *text = icalcomponent_as_ical_string_r(calendar.get());
    std::string bytes(text);
    icalmemory_free_buffer(text);
    return bytes;
}

// The identity check comes before any write, and a refused identity reports EPERM. No folder is
// created, so the target's folder must already exist.
void WriteCalendar(const fs::path &target, const std::string &calendar) {
    const UserFileIdentity identity(target);
    if (!identity.Ok())
        throw EWriteError(refusedWrite(target, EPERM));
    if (const int error = replaceWhole(target, calendar, false))
        throw EWriteError(refusedWrite(target, error));
}

fs::path KeptCalendarFile() {
    const fs::path folder = XdgFolder("XDG_DATA_HOME", ".local/share");
    // With no known data folder the path is empty, and KeepCalendarCurrent then does nothing.
    return folder.empty() ? fs::path() : folder / "dorun" / "dorun.ics";
}

std::optional<std::string> KeepCalendarCurrent(const fs::path &settingsFile,
                                               const fs::path &calendarFile) {
    if (calendarFile.empty())
        return std::nullopt;
    // The calendar is built from the settings file alone, so a calendar that is current shows what
    // was last saved.
    const HouseholdFile household = ReadHouseholdFile(settingsFile);
    if (household.status == ReadStatus::Missing)
        return std::nullopt;
    if (household.status == ReadStatus::Failed)
        return std::string(SettingsFileName) +
               " kann nicht gelesen werden: " + settingsFile.string();
    const std::string calendar = HouseholdCalendar(household.dates, household.modified);
    const UserFileIdentity identity(calendarFile);
    if (!identity.Ok())
        return refusedWrite(calendarFile, EPERM);
    // One byte more than the calendar is read so that a longer file, which merely begins with the
    // same text, does not count as equal. Only an exact match skips the write.
    const RawFile now = ReadRawFile(WriteTarget(calendarFile), calendar.size() + 1);
    if (now.status == ReadStatus::Ok && now.complete && now.bytes == calendar)
        return std::nullopt;
    // Unlike WriteCalendar, this creates the missing data folder first.
    if (const int error = replaceWhole(calendarFile, calendar, true))
        return refusedWrite(calendarFile, error);
    return std::nullopt;
}

} // namespace dorun
