// Makes the test process use the build's test home and the shared vectors even when the runner
// did not pass the environment: nothing here may write into the real home folder.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QtGlobal>

namespace {

struct TestEnvironment
{
    TestEnvironment()
    {
        const QByteArray home = RIR5_TEST_HOME;
        qputenv("HOME", home);
        qputenv("XDG_CONFIG_HOME", home + "/config");
        qputenv("XDG_DATA_HOME", home + "/data");
        qputenv("XDG_RUNTIME_DIR", home + "/runtime");
        const QString runtime = QString::fromLocal8Bit(home + "/runtime");
        QDir().mkpath(runtime);
        QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        if (qEnvironmentVariableIsEmpty("RIR5_VECTORS_DIR"))
            qputenv("RIR5_VECTORS_DIR", RIR5_TEST_VECTORS);
    }
};

const TestEnvironment g_environment;

} // namespace
