#pragma once
// CQuantGuiGroup: binds a raster combo box, a smallest-rest combo box and a
// triplet check box that a dialog's form owns to one CQuantSettings record,
// and keeps the smallest rest from being shorter than the raster. Item data:
// the note value (1 whole .. 32 thirty-second), 0 for "no rest". Owns no
// widgets; GUI thread.

#include "QuantSettings.h"

#include <QMetaType>
#include <QObject>

class QCheckBox;
class QComboBox;
class QWidget;

class CQuantGuiGroup : public QObject
{
    Q_OBJECT

public:
    // Fills the controls and shows the record's defaults; pParent is the
    // group's parent and the parent of its message box.
    CQuantGuiGroup(QComboBox* pRaster, QComboBox* pRest0, QCheckBox* pTriplet, QWidget* pParent);

    // On a change of any member: store, refresh the controls (signals
    // blocked) and emit si_quantChanged.
    void setQuant(const CQuantSettings& quant);
    const CQuantSettings& quant() const { return m_quant; }

    void updateGuiFromQuant();
    // Raster, rest and triplets from the controls (the chord window stays);
    // si_quantChanged when the record changed.
    void updateQuantFromGui();
    // A smallest rest shorter than the raster is set to the raster, with a
    // message; "no rest" is always accepted.
    void correctRest0();

signals:
    void si_quantChanged(CQuantSettings quant);

protected slots:
    void on_rasterChanged();
    void on_rest0Changed();
    void on_tripletChanged();

private:
    QWidget* m_pParent;
    QComboBox* m_pRaster;
    QComboBox* m_pRest0;
    QCheckBox* m_pTriplet;
    CQuantSettings m_quant;
};

Q_DECLARE_METATYPE(CQuantSettings)
