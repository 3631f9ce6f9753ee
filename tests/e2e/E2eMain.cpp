// One binary, both halves: with SORVANTA_E2E_SCENARIO set it runs the
// program and drives it (E2eChild.h); otherwise it is the GoogleTest that
// starts the server and the children (E2eParent.h).

#include "E2eChild.h"
#include "TestModule.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsSet(e2e::SCENARIO_ENV))
        return e2e::runChild(argc, argv);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    if (!prepareTestModuleDir())
        return 1;
    ::testing::InitGoogleTest(&argc, argv);
    QCoreApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
