#pragma once
// A window test whose microphone cannot be opened: the real sound manager on
// the stand-in devices, so the start's device failure takes its real path.

#include "LanguageGuiTest.h"
#include "StandInSound.h"

class MicFailsGuiTest : public LanguageGuiTest
{
protected:
    void SetUp() override
    {
        m_bInitMustSucceed = false;
        LanguageGuiTest::SetUp();
    }
    void installSoundLayer() override
    {
        m_sound.m_mic.m_result = CAudioInputSource::OPEN_FAILED;
        m_sound.install();
    }

    CStandInSound m_sound;
};
