// Project files and the adoption of a template import: the kernel replaces
// its document as a whole.

#include "Kernel.h"

#include "CourseManager.h"
#include "KernelSoundLayer.h"
#include "SongDoc.h"

void CKernel::stopSound()
{
    setSoundState(SOUND_OFF);
}

void CKernel::saveGuiValues()
{
    if (m_fnDocGuiValues)
        m_fnDocGuiValues(m_pDoc->m_guiValues, m_pDoc->m_nPractMode);
}

void CKernel::newDocContent()
{
    stopSound();
    m_pSoundManager->clavReset(-1);
    m_pCourseManager->resetOpenEx();
    m_pDoc->newDoc(m_pRecogSettManag, m_pDisplaySettManag);
    calcSpToneRating(-1);
    m_dMouseCursor[0] = m_dMouseCursor[1] = 0.0;
    m_pSoundManager->adaptSoundToTuning();
    m_pSoundManager->adaptSoundToMidiChannels();
}

void CKernel::fileNew()
{
    newDocContent();
    emit si_docUpdate();
}
