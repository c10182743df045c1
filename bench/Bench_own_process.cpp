#include "Bench_own_process.h"

#include <QByteArrayList>
#include <QCoreApplication>
#include <QProcess>
#include <QStringList>

#include <algorithm>
#include <cstdio>

namespace benchproc {

namespace {

QStringList Arguments(int argc, char** argv)
{
    QStringList args;
    for (int i = 1; i < argc; ++i) args << QString::fromLocal8Bit(argv[i]);
    return args;
}

// A benchmark's name as a filter that selects it alone.
QString ExactFilter(const QString& name)
{
    QString escaped;
    for (const QChar c : name) {
        if (QStringLiteral("\\^$.|?*+()[]{}").contains(c)) escaped += QLatin1Char('\\');
        escaped += c;
    }
    return QStringLiteral("--benchmark_filter=^") + escaped + QLatin1Char('$');
}

// The console table's heading: its rules of dashes and the column names.
bool IsHeading(const QByteArray& line)
{
    const QByteArray t = line.trimmed();
    if (!t.isEmpty() && t.count('-') == t.size()) return true;
    return t.startsWith("Benchmark ") && t.contains(" Time ") && t.contains("Iterations");
}

void WriteErrors(const QByteArray& text)
{
    std::fwrite(text.constData(), 1, std::size_t(text.size()), stderr);
    std::fflush(stderr);
}

void WriteLine(const QByteArray& line)
{
    std::fwrite(line.constData(), 1, std::size_t(line.size()), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

// One table for all the processes: the heading once, the names in a column as wide as the widest.
struct Table {
    qsizetype nameWidth = 10;

    void WriteHeading() const
    {
        const QByteArray heading = QByteArray("Benchmark").leftJustified(nameWidth) +
                                   QByteArray(" %13s %15s %12s UserCounters...").replace("%13s", QByteArray("Time").rightJustified(13))
                                       .replace("%15s", QByteArray("CPU").rightJustified(15))
                                       .replace("%12s", QByteArray("Iterations").rightJustified(12));
        const QByteArray rule(heading.size(), '-');
        WriteLine(rule);
        WriteLine(heading);
        WriteLine(rule);
    }
};

struct Outcome {
    bool ok = false;
    QByteArray errors;   // the process's standard error, unless passed on
};

// Runs the program with args. Its standard output goes to `lines` when given, else to ours line by
// line as it comes, in the table's name column (its own heading left out); its standard error
// goes to ours as it comes when passErrors, else to the outcome.
Outcome Run(const QStringList& args, bool passErrors, QByteArrayList* lines, Table* table = nullptr)
{
    QProcess p;
    p.setProgram(QCoreApplication::applicationFilePath());
    p.setArguments(args);
    p.start();
    Outcome out;
    if (!p.waitForStarted(-1)) {
        out.errors = p.errorString().toLocal8Bit() + '\n';
        return out;
    }
    QByteArray pending;
    qsizetype nameWidth = 0;   // of this process's table, read from its heading
    auto pass = [&](bool last) {
        pending += p.readAllStandardOutput();
        if (passErrors) WriteErrors(p.readAllStandardError());
        else out.errors += p.readAllStandardError();
        qsizetype start = 0;
        for (qsizetype nl; (nl = pending.indexOf('\n', start)) >= 0 || (last && start < pending.size()); start = nl + 1) {
            if (nl < 0) nl = pending.size();
            const QByteArray line = pending.mid(start, nl - start);
            if (lines) lines->append(line);
            else if (IsHeading(line)) {
                // "Benchmark" fills the name column; "Time" ends 14 places after it.
                if (line.startsWith("Benchmark")) nameWidth = std::max<qsizetype>(0, line.indexOf(" Time") - 9);
            } else if (nameWidth > 0 && line.size() > nameWidth && table) {
                WriteLine(line.left(nameWidth).trimmed().leftJustified(table->nameWidth) + line.mid(nameWidth));
            } else {
                WriteLine(line);
            }
        }
        pending.remove(0, std::min(start, pending.size()));
    };
    while (p.state() != QProcess::NotRunning) {
        p.waitForReadyRead(1000);
        pass(false);
    }
    p.waitForFinished(-1);
    pass(true);
    out.ok = p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    return out;
}

}  // namespace

bool RunHere(int argc, char** argv)
{
    for (const QString& a : Arguments(argc, argv)) {
        if (a == QLatin1String(kOneProcess) || a == QLatin1String("-h") || a.startsWith(QLatin1String("--help"))) return true;
        if (a.startsWith(QLatin1String("--benchmark_list_tests")) && a != QLatin1String("--benchmark_list_tests=false"))
            return true;
        if (a.startsWith(QLatin1String("--benchmark_format=")) && a != QLatin1String("--benchmark_format=console")) return true;
        if (a.startsWith(QLatin1String("--benchmark_out"))) return true;
    }
    return false;
}

int RunEachInOwnProcess(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList given = Arguments(argc, argv);
    QByteArrayList names;
    const Outcome listed = Run(given + QStringList{QStringLiteral("--benchmark_list_tests=true"), QLatin1String(kOneProcess)}, false, &names);
    names.removeAll(QByteArray());
    if (!listed.ok || names.isEmpty()) {   // the library says why (a filter that matches nothing)
        WriteErrors(listed.errors);
        return listed.ok ? 0 : 1;
    }
    QStringList rest;
    for (const QString& a : given)
        if (!a.startsWith(QLatin1String("--benchmark_filter="))) rest << a;
    // Room for the longest name and an aggregate's suffix ("_median").
    Table table;
    for (const QByteArray& n : names) table.nameWidth = std::max(table.nameWidth, n.trimmed().size() + 7);
    table.WriteHeading();
    int status = 0;
    bool first = true;
    for (const QByteArray& n : names) {
        const QString name = QString::fromLocal8Bit(n.trimmed());
        if (name.isEmpty()) continue;
        // The machine's description comes once; a process that failed tells why.
        const Outcome o = Run(rest + QStringList{ExactFilter(name), QLatin1String(kOneProcess)}, first, nullptr, &table);
        if (!o.ok) WriteErrors(o.errors);
        if (!o.ok) {
            std::fprintf(stderr, "%s: its process did not end well\n", qPrintable(name));
            status = 1;
        }
        first = false;
    }
    return status;
}

}  // namespace benchproc
