#include "Gui.h"
#include "SoundWizardDlg.h"

int main(int argc, char* argv[])
{
    // The coordinator shows the sound set-up wizard through this runner:
    // the wizard lies in a later library than the coordinator.
    SoundWizardDlg::installAsRunner();
    return CGui::runPrg(argc, argv);
}
