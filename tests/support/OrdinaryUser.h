// Checks that must hold for an ordinary user, also when the tests run as root (where every file
// may be written and every "this user cannot write it" check passes by itself).
//
// RunAsOrdinaryUser runs the body in a forked child: when the tests run as root the child first
// drops to the user and group "nobody" (65534), with the extra groups given; otherwise it stays
// the user it is. The body answers its failures (empty when all held); the child passes them back
// through a pipe and the caller reports them. SharedFolder is a fresh folder that both may write.
#pragma once

#include <QByteArray>
#include <QDir>
#include <QString>
#include <QStringList>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

#include <grp.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace QelTest {

inline constexpr uid_t kOrdinaryUser = 65534;
inline constexpr gid_t kOrdinaryGroup = 65534;

inline bool RunningAsRoot() { return ::geteuid() == 0; }

// A folder of mode 0777 below the system's temporary folder (the tests' own folders may be closed
// to other users), removed with everything in it.
class SharedFolder {
public:
    SharedFolder()
    {
        QByteArray name = QDir::tempPath().toLocal8Bit() + "/qel3-shared-XXXXXX";
        if (::mkdtemp(name.data()) && ::chmod(name.constData(), 0777) == 0) path_ = QString::fromLocal8Bit(name) + '/';
    }
    ~SharedFolder()
    {
        if (!path_.isEmpty()) QDir(path_).removeRecursively();
    }
    SharedFolder(const SharedFolder&) = delete;
    SharedFolder& operator=(const SharedFolder&) = delete;

    bool Ok() const { return !path_.isEmpty(); }
    const QString& Path() const { return path_; }

private:
    QString path_;
};

// The failures of body as the ordinary user; one more when the child could not become that user or
// did not end normally.
inline QStringList RunAsOrdinaryUser(const std::function<QStringList()>& body, const std::vector<gid_t>& extraGroups = {})
{
    int fds[2];
    if (::pipe(fds) != 0) return {QStringLiteral("no pipe to the child")};
    std::fflush(stdout);
    std::fflush(stderr);
    const pid_t pid = ::fork();
    if (pid < 0) {
        ::close(fds[0]);
        ::close(fds[1]);
        return {QStringLiteral("could not fork")};
    }
    if (pid == 0) {
        ::close(fds[0]);
        QStringList failures;
        if (RunningAsRoot()) {
            std::vector<gid_t> groups{kOrdinaryGroup};
            groups.insert(groups.end(), extraGroups.begin(), extraGroups.end());
            if (::setgroups(groups.size(), groups.data()) != 0 || ::setgid(kOrdinaryGroup) != 0 ||
                ::setuid(kOrdinaryUser) != 0 || ::geteuid() == 0)
                failures.append(QStringLiteral("could not become the ordinary user"));
        }
        if (failures.isEmpty()) failures = body();
        const QByteArray out = failures.join(QLatin1Char('\n')).toUtf8();
        qsizetype done = 0;
        while (done < out.size()) {
            const ssize_t n = ::write(fds[1], out.constData() + done, static_cast<size_t>(out.size() - done));
            if (n <= 0) break;
            done += n;
        }
        ::_exit(0);
    }
    ::close(fds[1]);
    QByteArray in;
    char buf[4096];
    for (;;) {
        const ssize_t n = ::read(fds[0], buf, sizeof buf);
        if (n <= 0) break;
        in.append(buf, static_cast<qsizetype>(n));
    }
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    QStringList failures = in.isEmpty() ? QStringList() : QString::fromUtf8(in).split(QLatin1Char('\n'));
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) failures.append(QStringLiteral("the child did not end normally"));
    return failures;
}

}  // namespace QelTest
