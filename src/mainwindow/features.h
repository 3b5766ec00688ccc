#pragma once

#include "mainwindow/controllertypes.h"

#include <QList>
#include <QString>

#include <memory>

namespace mrv {

enum ePermission : qint16 {
    READ_AND_WRITE_PERMISSION = 0,
    READ_ONLY_PERMISSION = 1,
    NO_PERMISSION = 2,
};

// Picture numbers of the tree's image list.
enum TreePictures : qint32 {
    QUAD_ACTIVE = 1,
    QUAD_PASSIVE = 2,
    TRI_ACTIVE = 3,
    TRI_PASSIVE = 4,
    LINE_ACTIVE = 5,
    LINE_PASSIVE = 6,
};

// One row of the feature catalogue: one kind of tree node. The host may read
// and change every value; nothing is checked.
class CFeature
{
public:
    QString relative;   // key of the parent row; "Root" for the device
    QString Schlüssel;  // row key; a trailing "&&" stands for the instance
    QString FeatureText; // caption; a trailing "&" stands for the instance
    qint32 Bild = 0;
    qint32 ausgewähltesBild = 0;
    qint16 Berechtigung = READ_AND_WRITE_PERMISSION;
    qint16 Anzahl = 0; // instances per device; 0 for a row that is never a node
    QString ProfileName; // the controller type's key for the rows of a type
};

using FeaturePtr = std::shared_ptr<CFeature>;

// The catalogue: rows in insertion order, 1-based, optionally keyed.
// Item and Remove with a position or key that is not there throw
// std::out_of_range; Add with a key already in use throws std::invalid_argument.
class CFeatures
{
public:
    FeaturePtr Add(const QString &strKey, const QString &strName, qint16 oPict, qint16 oSelPict, qint16 Anzahl,
                   const QString &strProfileName, const QString &relative, const QString &sKey = QString());
    FeaturePtr Item(int position) const;
    FeaturePtr Item(const QString &key) const;
    qint32 Count() const { return static_cast<qint32>(m_rows.size()); }
    void Remove(int position);
    void Remove(const QString &key);

    auto begin() const { return m_rows.cbegin(); }
    auto end() const { return m_rows.cend(); }

private:
    qsizetype indexOfKey(const QString &key) const;

    QList<FeaturePtr> m_rows;
    QStringList m_keys; // the collection key of each row, "" when it has none
};

using FeaturesPtr = std::shared_ptr<CFeatures>;

// The catalogue for these controller types: the fixed rows with the rows of
// the device's blind and light controller types inserted. A row whose key the
// previous catalogue has keeps that row's permission, so that a rebuild does
// not undo the rights the host set.
FeaturesPtr MakeFeatureCatalogue(const QList<ControllerTypeEntry> &types, const CFeatures *previous = nullptr);


} // namespace mrv
