/*
 * Keeps the one loaded score and everything derived from it, and runs the steps from file to MIDI.
 * loadScore reads the XML, parses it, then computes order, voices, upbeat and records in that
 * sequence, since the records are built from the other results. saveMidi later performs the same
 * stored data.
 */
#include "TnLibrary.h"

#include "TnContainer.h"
#include "TnErrors.h"
#include "TnOptions.h"
#include "TnPerformance.h"
#include "TnSmfWriter.h"
#include "TnXmlReader.h"

#include <QSaveFile>

namespace tn {

Library& Library::instance()
{
    static Library lib;
    return lib;
}

Library::Library()
    : m_nOptions(OPT_JUMPS | OPT_REPEATS | OPT_SPECIAL_RHYTHMS | OPT_ORNAMENTS | OPT_DYNAMICS)
{}

int Library::loadIni(int nKind, const QString& sPath)
{
    if (nKind == 4)
        return m_config.loadDynamics(sPath);
    if (nKind == 7)
        return m_config.loadMidi(sPath);
    return ERR_ARGUMENT;
}

void Library::unload()
{
    // Settings, option bits and language are left alone, so they carry over to the next score.
    m_bLoaded = false;
    m_score = Score();
    m_vOrder.clear();
    m_vVoices.clear();
    m_nUpBeat = 0;
    m_records.clear();
}

int Library::loadScore(const QString& sPath)
{
    unload();
    QByteArray xml;
    int nErr = readScoreXml(sPath, xml);
    if (nErr == OK)
        nErr = readMusicXml(xml, m_score);
    if (nErr != OK) {
        unload();
        return nErr;
    }
    // The playing order is fixed when the score is loaded: the sections
    // handed out must run parallel to the MIDI file written later.
    m_vOrder = calcPlayOrder(m_score.vMeasures, m_nOptions & OPT_REPEATS, m_nOptions & OPT_JUMPS);
    m_vVoices = collectVoices(m_score);
    m_nUpBeat = calcUpBeatUnits(m_score);
    m_records.build(m_score, m_vOrder, m_vVoices, m_nUpBeat, m_config);
    // Set last: if a step above throws, saveMidi still answers ERR_NO_SCORE.
    m_bLoaded = true;
    return OK;
}

int Library::saveMidi(const QString& sPath) const
{
    if (!m_bLoaded)
        return ERR_NO_SCORE;
    // The option bits are read afresh here, so a change of dynamics, ornaments, swing or tempo
    // counts at once, while repeats and jumps stay as they were at loading.
    const Performance perf = perform(m_score, m_vOrder, m_vVoices, m_nUpBeat, m_config, m_nOptions);
    const QByteArray bytes = writeSmf(perf);
    // QSaveFile puts the new file in place at commit(), so a failed write leaves an existing file
    // untouched.
    QSaveFile file(sPath);
    if (sPath.isEmpty() || !file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        return ERR_MIDI_WRITE;
    return OK;
}

void Library::open()
{
    unload();
}

void Library::close()
{
    unload();
}

} // namespace tn
