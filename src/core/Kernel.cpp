#include "Kernel.h"

#include "Tonaris.h"

CKernel* g_pKernel = nullptr;

CKernel::CKernel()
{
    g_pKernel = this;
}

CKernel::~CKernel()
{
    delete m_pTonaris;
    m_pTonaris = nullptr;
    g_pKernel = nullptr;
}

bool CKernel::init()
{
    // The score library; one that cannot be loaded keeps its reason for
    // every later score operation, and the kernel goes on.
    if (!m_pTonaris) {
        m_pTonaris = new CTonaris;
        m_pTonaris->init();
    }
    return true;
}

int CKernel::getDefInstrInd(int nProgram)
{
    // The default instruments offered first in every instrument menu.
    static const int DEF_PROGRAMS[2] = {0, 73};
    for (int i = 0; i < 2; ++i) {
        if (DEF_PROGRAMS[i] == nProgram)
            return i;
    }
    return -1;
}
