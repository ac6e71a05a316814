// Decoding a match-list answer into records, beside parsing the same text alone.
#include "Match.h"
#include "ValueObjectDecoder.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

// The three picture addresses share one base and differ only in the size word, so id 103 gives
// .../teams/103/medium.png, large.png and thumb.png.
QJsonObject side(int id, const QString &name)
{
    const QString base = QStringLiteral("https://api.example.org/images/teams/%1/").arg(id);
    return { { "picture_medium", base + "medium.png" }, { "picture_large", base + "large.png" }, { "id", id },
        { "picture_thumb", base + "thumb.png" }, { "name", name } };
}

// An answer shaped like the server's match list: each match with both teams,
// its gameweek and the member's prediction with its awards.
QByteArray matchListAnswer(int count)
{
    // A club's place here fixes its team id, 100 plus the index, so a name goes with the same id
    // in every match. The % 10 below relies on there being ten names.
    static const char *const clubs[] = { "Arsenal", "Chelsea", "Everton", "Liverpool", "Manchester City",
        "Manchester United", "Newcastle United", "Tottenham Hotspur", "West Ham United", "Aston Villa" };
    QJsonArray matches;
    for (int i = 0; i < count; ++i) {
        // The offset of 3 keeps a club from meeting itself, also where it wraps: i = 8 gives home
        // 8 and away 1.
        const int home = i % 10, away = (i + 3) % 10;
        QJsonArray points;
        for (int p = 0; p < 3; ++p)
            points.append(QJsonObject { { "point_type", p + 1 }, { "points_obtained", (i + p) % 40 } });
        // Every value comes from i alone, so each run of the program measures the same text.
        // match_id repeats the id of the match that holds the prediction.
        const QJsonObject prediction { { "user_id", 1200 + i }, { "yellow_card_count", i % 5 },
            { "red_card_count", i % 2 }, { "penalty_kick_count", i % 3 }, { "corner_kick_count", i % 11 },
            { "shots_count", i % 17 }, { "id", 50000 + i }, { "match_id", 9000 + i }, { "member_id", 700 },
            { "home_team_score", i % 4 }, { "visiting_team_score", (i + 1) % 3 }, { "member_points", points },
            { "is_processed", i % 2 }, { "points_obtained", (i * 7) % 90 }, { "wager", (i * 3) % 50 } };
        // The day stops at 28, so the date exists in any month: i = 13 gives
        // 2014-02-14T16:30:00+01:00. Ten matches share a gameweek number, and the quarter second
        // keeps seconds_to_kickoff a fraction.
        matches.append(QJsonObject {
            { "prediction", prediction },
            { "id", 9000 + i },
            { "seconds_to_kickoff", 86400.25 + i * 3600 },
            { "home_team_score", i % 4 },
            { "visiting_team_score", (i + 1) % 3 },
            { "gameweek", QJsonObject { { "state", "current" }, { "number", 1 + i / 10 } } },
            { "match_datetime",
                QStringLiteral("2014-%1-%2T%3:30:00+01:00")
                    .arg(1 + i % 12, 2, 10, QLatin1Char('0'))
                    .arg(1 + i % 28, 2, 10, QLatin1Char('0'))
                    .arg(12 + i % 9, 2, 10, QLatin1Char('0')) },
            { "is_within_24_hours", i == 0 },
            { "state",
                i % 3 == 0       ? "open"
                    : i % 3 == 1 ? "in-progress"
                                 : "finished" },
            { "league_id", 4 },
            { "home_team", side(100 + home, QString::fromLatin1(clubs[home])) },
            { "visiting_team", side(100 + away, QString::fromLatin1(clubs[away])) },
        });
    }
    return QJsonDocument(matches).toJson(QJsonDocument::Compact);
}

const QByteArray &answer()
{
    // Built on the first call, which both benchmarks make before their timed loop, so building is
    // not measured and both read the same bytes. The count of 1000 is repeated in the check in
    // BM_DecodeRecords and in the line Finalize prints.
    static const QByteArray text = matchListAnswer(1000);
    return text;
}

void BM_ParseOnly(benchmark::State &state)
{
    const QByteArray &text = answer();
    for (auto _ : state) {
        // The document lives inside the loop body, so freeing it counts towards the time, as
        // freeing the list does in BM_DecodeRecords.
        QJsonDocument doc = QJsonDocument::fromJson(text);
        benchmark::DoNotOptimize(doc);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * text.size());
}
BENCHMARK(BM_ParseOnly)->Unit(benchmark::kMillisecond);

void BM_DecodeRecords(benchmark::State &state)
{
    const QByteArray &text = answer();
    for (auto _ : state) {
        ValueObjectDecoder::Error error;
        ValueObjectListRef list = ValueObjectDecoder::decodeList(&Match::staticMetaObject, text, &error);
        // A missing list, a wrong count or a reported error marks the run as failed, so that a
        // decode that gives up early does not pass for a fast one.
        if (!list || list->count() != 1000 || error.isError())
            state.SkipWithError("the answer did not decode");
        benchmark::DoNotOptimize(list);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * text.size());
}
BENCHMARK(BM_DecodeRecords)->Unit(benchmark::kMillisecond);

// Prints the two runs side by side: decoding into records against the bare parse.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    // The results may come in several calls, so the times are kept in the maps until Finalize. The
    // key is the bare function name, without the suffixes the library adds for repetitions or
    // aggregates.
    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &run : runs) {
            const std::string &name = run.run_name.function_name;
            // With repetitions the median counts; otherwise the one run.
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
                m_perIteration[name] = run.real_accumulated_time / double(run.iterations);
                m_median[name] = true;
            } else if (run.run_type == Run::RT_Iteration && run.iterations > 0 && !m_median[name]) {
                // Without a median a later run replaces an earlier one. Once a median is stored,
                // single runs no longer touch it.
                m_perIteration[name] = run.real_accumulated_time / double(run.iterations);
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        const auto parse = m_perIteration.find("BM_ParseOnly");
        const auto decode = m_perIteration.find("BM_DecodeRecords");
        // A filter on the command line can leave out either benchmark; then no ratio is printed.
        // With 4 ms for the parse and 12 ms for the records it reads 3.00.
        if (parse != m_perIteration.end() && decode != m_perIteration.end() && parse->second > 0)
            std::printf("answer: %lld bytes, 1000 matches; records cost %.2f times the bare parse\n",
                static_cast<long long>(answer().size()), decode->second / parse->second);
    }

private:
    std::map<std::string, double> m_perIteration;
    std::map<std::string, bool> m_median;
};

} // namespace

int main(int argc, char **argv)
{
    // The two runs are repeated and interleaved, so both see the same machine; flags
    // given on the command line come later and win.
    std::vector<char *> args { argv[0] };
    static char repetitions[] = "--benchmark_repetitions=10";
    static char interleave[] = "--benchmark_enable_random_interleaving=true";
    // This makes the median the usual source of the ratio. With --benchmark_repetitions=1 there
    // are no aggregates, and the single run is used.
    static char aggregates[] = "--benchmark_report_aggregates_only=true";
    args.insert(args.end(), { repetitions, interleave, aggregates });
    args.insert(args.end(), argv + 1, argv + argc);
    // Counted before the closing null is added, since argv[argc] must be that null: one flag from
    // the user gives argc 5. argv then points into the vector, which must not grow after data().
    argc = int(args.size());
    args.push_back(nullptr);
    argv = args.data();
    benchmark::Initialize(&argc, argv);
    // Initialize has taken out the flags it knows, so whatever is left besides the program name is
    // a mistake and ends the run.
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
