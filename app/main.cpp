#include "Gui.h"
#include "SoundWizardDlg.h"

int main(int argc, char* argv[])
{
    // The coordinator shows the sound set-up wizard through this runner:
    // the wizard lies in a later library than the coordinator. The
    // whole-window test (SORVANTA_SCREENSHOT) runs without it, so that a
    // first start does not wait in the wizard.
    if (!qEnvironmentVariableIsSet("SORVANTA_SCREENSHOT"))
        SoundWizardDlg::installAsRunner();
    return CGui::runPrg(argc, argv);
}
