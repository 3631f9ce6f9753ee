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
