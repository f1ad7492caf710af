// SPDX-FileCopyrightText: 2026 Dorun-Projekt
// SPDX-License-Identifier: GPL-3.0-or-later

// The entries of an open settings window merged with a settings file changed from outside:
// which side's value each field keeps, which fields need the user's word, and the question.
#include "household/DateModel.h"
#include "household/Haushalt.h"
#include "household/SettingsMerge.h"

#include "TestSupport.h"

#include <QTest>

#include <map>

using namespace dorun;
using namespace dorun::testing;

namespace {

// What the window shows after it was filled from a household of three, as its fields give it.
SettingsValues filledWindow() {
    // Dates carry the leading space the fill writes before each one; the fourth person has no
    // name, and " 30.12.1899" is what an unset date fills in, as filledFromHousehold checks for
    // person 2. The window places 510 and 215 belong to this side only.
    SettingsValues v;
    v.names = {"Anna", "Bernd", "Karla", ""};
    v.birthDates = {" 05.03.1970", " 01.02.1960", " 24.12.2000", " 30.12.1899"};
    v.weddingDate = " 12.06.1990";
    v.remind = true;
    v.leadDays = " 14";
    v.settingsLeft = 510;
    v.settingsTop = 215;
    return v;
}

// Maps a test row's key to its field, with persons counted from 1; at() throws for any key not
// listed here.
const std::map<QString, SettingsField> &fieldsByKey() {
    static const std::map<QString, SettingsField> fields{
        {"Name1", {SettingsField::Name, 1}},       {"Name3", {SettingsField::Name, 3}},
        {"Datum2", {SettingsField::BirthDate, 2}}, {"Hochzeit", {SettingsField::WeddingDate}},
        {"Warnen", {SettingsField::Remind}},       {"Voraus", {SettingsField::LeadDays}},
    };
    return fields;
}

// Gives the string behind a text field; person is counted from 1, so "Name3" reaches names[2]. The
// default branch answers for LeadDays, so callers handle Remind before they get here.
std::string &textField(SettingsValues &v, const SettingsField &field) {
    switch (field.kind) {
    case SettingsField::Name:
        return v.names[field.person - 1];
    case SettingsField::BirthDate:
        return v.birthDates[field.person - 1];
    case SettingsField::WeddingDate:
        return v.weddingDate;
    default:
        return v.leadDays;
    }
}

// Sets a field from a test row's text: "1"/"0" for the reminder, the text for the others.
void setField(SettingsValues &v, const SettingsField &field, const QString &value) {
    // Only "1" sets the reminder; any other text, "0" included, clears it.
    if (field.kind == SettingsField::Remind)
        v.remind = value == QLatin1String("1");
    else
        textField(v, field) = value.toStdString();
}

// v is taken by value so textField can bind its non-const reference; the copy is only read.
QString fieldText(SettingsValues v, const SettingsField &field) {
    if (field.kind == SettingsField::Remind)
        return v.remind ? "1" : "0";
    return QString::fromStdString(textField(v, field));
}

} // namespace

// today_ fixes the current day to 5 March 2024 for as long as the test object lives, that is, for
// every test.
class TestSettingsMerge : public QObject {
    Q_OBJECT

    FixedToday today_{2024, 3, 5};

  private slots:
    // Set once before all tests; the date rows are read under this short date format.
    void initTestCase() { ShortDateFormat = "dd.mm.yy"; }

    // One field, changed on one side, on both, or on neither; a null text leaves the side as
    // filled.
    void oneField_data() {
        // "entered" is the window's text and "outside" the file's, where a null QString leaves
        // that side as filled; "expected" is the merged text and "conflict" whether one conflict
        // is reported.
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("entered");
        QTest::addColumn<QString>("outside");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<bool>("conflict");

        QTest::newRow("name changed outside only") << "Name3" << QString() << "Carla"
                                                   << "Carla" << false;
        QTest::newRow("name changed here only") << "Name3"
                                                << "Karl" << QString() << "Karl" << false;
        QTest::newRow("name changed on both sides alike") << "Name3"
                                                          << "Carla"
                                                          << "Carla"
                                                          << "Carla" << false;
        QTest::newRow("name changed on both sides") << "Name3"
                                                    << "Karl"
                                                    << "Carla"
                                                    << "Karl" << true;
        // An empty outside text is not null, so it counts as a change; as it differs from "Anne",
        // the user is asked and this side's value is kept.
        QTest::newRow("name cleared outside, typed here") << "Name1"
                                                          << "Anne"
                                                          << ""
                                                          << "Anne" << true;
        // Names are compared with case: "anna" and "ANNA" each differ from "Anna" and from each
        // other.
        QTest::newRow("name only in case") << "Name1"
                                           << "anna"
                                           << "ANNA"
                                           << "anna" << true;
        QTest::newRow("date changed outside only") << "Datum2" << QString() << " 02.02.1960"
                                                   << " 02.02.1960" << false;
        // "01.02.1960" without the leading space is the base date, so this side counts as
        // unchanged and the file's date wins without a question.
        QTest::newRow("date typed as shown, outside changed") << "Datum2"
                                                              << "01.02.1960"
                                                              << " 02.02.1960"
                                                              << " 02.02.1960" << false;
        // " 1.02.1960" is the base date spelled differently, so nothing counts as changed and the
        // text stays as typed.
        QTest::newRow("date in another spelling, no change")
            << "Datum2"
            << " 1.02.1960" << QString() << " 1.02.1960" << false;
        QTest::newRow("date on both sides") << "Datum2"
                                            << "03.02.1960"
                                            << " 02.02.1960"
                                            << "03.02.1960" << true;
        // An emptied date differs from the base and from the file's date, so it is a conflict and
        // the window keeps its empty text.
        QTest::newRow("date emptied here, changed outside") << "Datum2"
                                                            << "  .  .    "
                                                            << " 02.02.1960"
                                                            << "  .  .    " << true;
        QTest::newRow("wedding date outside only") << "Hochzeit" << QString() << " 13.06.1990"
                                                   << " 13.06.1990" << false;
        QTest::newRow("reminder outside only") << "Warnen" << QString() << "0"
                                               << "0" << false;
        QTest::newRow("reminder on both sides alike") << "Warnen"
                                                      << "0"
                                                      << "0"
                                                      << "0" << false;
        // "14" is read as the base " 14", so this side is unchanged and the file's " 7" is taken.
        QTest::newRow("lead days stepped back to the stored value") << "Voraus"
                                                                    << "14"
                                                                    << " 7"
                                                                    << " 7" << false;
        QTest::newRow("lead days on both sides") << "Voraus"
                                                 << "15"
                                                 << " 7"
                                                 << "15" << true;
        // An empty lead-days text is not the base number, so it counts as a change and conflicts
        // with " 7".
        QTest::newRow("lead days not a number here") << "Voraus"
                                                     << ""
                                                     << " 7"
                                                     << "" << true;
        QTest::newRow("nothing changed") << "Name1" << QString() << QString() << "Anna" << false;
    }
    // Both sides start from the same base and at most one field is changed on each, so any
    // conflict must be that field's.
    void oneField() {
        QFETCH(QString, key);
        QFETCH(QString, entered);
        QFETCH(QString, outside);
        QFETCH(QString, expected);
        QFETCH(bool, conflict);
        const SettingsField field = fieldsByKey().at(key);
        const SettingsValues base = filledWindow();
        SettingsValues here = base, there = base;
        if (!entered.isNull())
            setField(here, field, entered);
        if (!outside.isNull())
            setField(there, field, outside);
        // The file's side carries no window places of its own.
        there.settingsLeft = there.settingsTop = 0;

        const MergedSettings merged = MergeSettings(base, here, there);

        QCOMPARE(fieldText(merged.entries, field), expected);
        QCOMPARE(merged.conflicts.size(), std::size_t(conflict ? 1 : 0));
        // The window places always come from this side: the file's 0 and 0 must not overwrite 510
        // and 215.
        QCOMPARE(merged.entries.settingsLeft, 510);
        QCOMPARE(merged.entries.settingsTop, 215);
        // A field in conflict keeps its old base, so that the next merge meets it again;
        // every other field now stands on the file's value.
        QCOMPARE(fieldText(merged.base, field), fieldText(conflict ? base : there, field));
        if (conflict) {
            // The single conflict names the field the row changed.
            QCOMPARE(merged.conflicts[0].field, field);
            // Merged again with the same file, the conflict is still there and nothing moves.
            const MergedSettings again = MergeSettings(merged.base, merged.entries, there);
            // The second merge starts from the kept base, so it finds the same two differing
            // values and gives an equal conflict.
            QCOMPARE(again.conflicts, merged.conflicts);
            QCOMPARE(fieldText(again.entries, field), expected);
        }
    }

    // Several fields at once, as a second computer and the user meet: each field on its own,
    // and the question names only the fields changed on both sides, in the window's order.
    void severalFieldsAndTheQuestion() {
        const SettingsValues base = filledWindow();
        SettingsValues here = base, there = base;
        here.names[0] = "Anne"; // here only
        here.leadDays = "3";    // both
        here.names[2] = "Karl"; // both
        there.names[2] = "Carla";
        there.leadDays = " 7";
        there.birthDates[1] = " 02.02.1960"; // outside only
        there.remind = false;                // outside only

        const MergedSettings merged = MergeSettings(base, here, there);

        // "Anne" was changed only here and wins; the birth date and the reminder were changed only
        // in the file and win. Name 3 and the lead days keep this side's text while waiting for
        // the answer.
        QCOMPARE(merged.entries.names[0], std::string("Anne"));
        QCOMPARE(merged.entries.names[2], std::string("Karl"));
        QCOMPARE(merged.entries.birthDates[1], std::string(" 02.02.1960"));
        QCOMPARE(merged.entries.remind, false);
        QCOMPARE(merged.entries.leadDays, std::string("3"));
        // Each conflict holds the field, the file's value and then this side's value, both in „“
        // quotes. Name 3 comes before the lead days although here.leadDays was set first, because
        // the order is the window's and not the order of the changes.
        const std::vector<FieldConflict> expected{
            {{SettingsField::Name, 3}, "„Carla“", "„Karl“"},
            {{SettingsField::LeadDays}, "„ 7“", "„3“"},
        };
        QCOMPARE(merged.conflicts, expected);
        // The question has one line per conflict, the file's value first and the entered one in
        // brackets, and ends with the question whether to save anyway.
        QCOMPARE(ConflictQuestion(merged.conflicts),
                 std::string("Name von Person 3 wurde inzwischen geändert: „Carla“ (hier "
                             "eingegeben: „Karl“)\n"
                             "Tage im Voraus wurde inzwischen geändert: „ 7“ (hier eingegeben: "
                             "„3“)\n"
                             "Trotzdem speichern?"));
    }

    // The window's fill: " " and "dd.mm.yyyy" for each date, " " and the lead days.
    void filledFromHousehold() {
        // Only person 1, the wedding date, the reminder and the lead days are set; person 2 shows
        // what unset fields fill in.
        THaushalt h;
        h.Name1 = "Anna";
        h.Datum1 = EncodeDate(1970, 3, 5);
        h.HochDatum = EncodeDate(1990, 6, 12);
        h.Warnen = true;
        // A negative lead time is filled as it stands, " -3", and is not limited to a range.
        h.Voraus = -3;
        const SettingsValues v = FilledSettings(h);
        QCOMPARE(v.names[0], std::string("Anna"));
        QCOMPARE(v.names[1], std::string(""));
        QCOMPARE(v.birthDates[0], std::string(" 05.03.1970"));
        QCOMPARE(v.birthDates[1], std::string(" 30.12.1899"));
        QCOMPARE(v.weddingDate, std::string(" 12.06.1990"));
        QCOMPARE(v.remind, true);
        QCOMPARE(v.leadDays, std::string(" -3"));
    }
};

// No QApplication is made; the merge and the fill need none.
QTEST_APPLESS_MAIN(TestSettingsMerge)
#include "tst_settingsmerge.moc"
