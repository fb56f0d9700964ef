// SPDX-FileCopyrightText: 2026 VelConfig developers
// SPDX-License-Identifier: LGPL-2.1-or-later

// Colour and font items of the GUI skeleton.

#include <veltestutil.h>

#include <velconfig.h>
#include <velconfiggroup.h>
#include <velconfigskeleton.h>
#include <velsharedconfig.h>

#include <QGuiApplication>
#include <QMetaObject>
#include <QStandardPaths>
#include <QTest>

// Checks how colour and font items carry a value between a caller's variable, the skeleton and the
// config file. A test binds a local QColor or QFont when it adds an item, changes the variable or
// the item, then compares the saved bytes or what a second skeleton loads. Qt Test runs init()
// before each test function, and the counter raised there gives each test its own file name, so
// values saved by one are not read by the next. An item joins the group that is current when it is
// added, so setCurrentGroup() has to come first.
class tst_VelConfigSkeleton : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void metaObject();
    void colorMissingEntry();
    void colorSaveAndReload();
    void colorBackToDefaultRemovesEntry();
    void colorKeys();
    void colorProperty();
    void fontSaveAndReload();
    void fontProperty();

private:
    QString configName() const;
    QByteArray fileContents() const;

    // The first test function works on skeleton1rc and the second on skeleton2rc. The value stays
    // the same within a test, so a second skeleton there opens the same file.
    int m_counter = 0;
};

void tst_VelConfigSkeleton::init()
{
    ++m_counter;
}

QString tst_VelConfigSkeleton::configName() const
{
    return QStringLiteral("skeleton%1rc").arg(m_counter);
}

QByteArray tst_VelConfigSkeleton::fileContents() const
{
    // Reads the bytes on disk and not the config object, so a value that was changed but not yet
    // saved does not show up here.
    return VelTest::readFile(VelTest::userConfigFile(configName()));
}

void tst_VelConfigSkeleton::metaObject()
{
    const QMetaObject &meta = VelConfigSkeleton::staticMetaObject;
    QCOMPARE(meta.className(), "VelConfigSkeleton");
    QCOMPARE(meta.superClass(), &VelCoreConfigSkeleton::staticMetaObject);
    // methodCount() includes inherited methods and methodOffset() counts only the inherited ones,
    // so equal numbers mean that the class adds no signal, slot or invokable of its own. The next
    // line does the same for properties.
    QCOMPARE(meta.methodCount(), meta.methodOffset());
    QCOMPARE(meta.propertyCount(), meta.propertyOffset());
}

void tst_VelConfigSkeleton::colorMissingEntry()
{
    VelConfigSkeleton skeleton(configName());
    skeleton.setCurrentGroup(QStringLiteral("Look"));
    // Starts out invalid, so the blue found below must have been written by addItemColor() itself.
    QColor color;
    VelConfigSkeleton::ItemColor *item = skeleton.addItemColor(QStringLiteral("Background"), color, QColor(Qt::blue));
    QCOMPARE(color, QColor(Qt::blue));
    QCOMPARE(item->group(), QStringLiteral("Look"));
    QCOMPARE(item->key(), QStringLiteral("Background"));
    QVERIFY(item->isDefault());
    QVERIFY(!item->minValue().isValid());
    QVERIFY(!item->maxValue().isValid());
    QVERIFY(skeleton.save());
    // A value equal to its default is not written, even after a successful save().
    QVERIFY(!fileContents().contains("Background"));
}

void tst_VelConfigSkeleton::colorSaveAndReload()
{
    {
        // The inner scope destroys the first skeleton, its item and its variable before the file
        // is opened again, so the colour compared further down has to come from the stored entry.
        VelConfigSkeleton skeleton(configName());
        skeleton.setCurrentGroup(QStringLiteral("Look"));
        QColor color;
        skeleton.addItemColor(QStringLiteral("Background"), color, QColor(Qt::blue));
        // Assigns straight to the bound variable without telling the item; isSaveNeeded() must
        // still notice the difference.
        color = QColor(1, 2, 3, 4);
        QVERIFY(skeleton.isSaveNeeded());
        QVERIFY(skeleton.save());
    }
    // The fourth number is the alpha value, as in QColor(1, 2, 3, 4).
    QVERIFY(fileContents().contains("[Look]\nBackground=1,2,3,4\n"));

    VelConfigSkeleton skeleton(configName());
    skeleton.setCurrentGroup(QStringLiteral("Look"));
    QColor color;
    VelConfigSkeleton::ItemColor *item = skeleton.addItemColor(QStringLiteral("Background"), color, QColor(Qt::blue));
    QCOMPARE(color, QColor(1, 2, 3, 4));
    QVERIFY(!item->isDefault());
    QVERIFY(!skeleton.isSaveNeeded());
}

void tst_VelConfigSkeleton::colorBackToDefaultRemovesEntry()
{
    // The file must exist before the skeleton is built. The second entry is there to show that
    // removing one key leaves its neighbour alone.
    QVERIFY(VelTest::writeFile(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
                                   + QLatin1Char('/') + configName(),
                               "[Look]\nBackground=10,20,30\nOther=x\n"));
    VelConfigSkeleton skeleton(configName());
    skeleton.setCurrentGroup(QStringLiteral("Look"));
    QColor color;
    skeleton.addItemColor(QStringLiteral("Background"), color, QColor(Qt::blue));
    // Three numbers give an opaque colour, since QColor(10, 20, 30) has alpha 255.
    QCOMPARE(color, QColor(10, 20, 30));
    // Returning to the default makes save() delete the stored entry; it does not write blue out.
    color = QColor(Qt::blue);
    QVERIFY(skeleton.save());
    QCOMPARE(fileContents(), QByteArray("[Look]\nOther=x\n"));
}

void tst_VelConfigSkeleton::colorKeys()
{
    VelConfigSkeleton skeleton(configName());
    QColor first;
    QColor second;
    QColor third;
    // Without a key argument, the item's name serves as its key.
    QCOMPARE(skeleton.addItemColor(QStringLiteral("ByName"), first)->key(), QStringLiteral("ByName"));
    QCOMPARE(skeleton.addItemColor(QStringLiteral("Empty"), second, QColor(), QStringLiteral(""))->key(), QString(""));
    QCOMPARE(skeleton.addItemColor(QStringLiteral("Named"), third, QColor(), QStringLiteral("Key"))->key(),
             QStringLiteral("Key"));
    // findItem() searches by item name, not by key: "Named" finds the item that is stored under
    // "Key".
    QCOMPARE(skeleton.findItem(QStringLiteral("Named"))->key(), QStringLiteral("Key"));
    // No group was set in this test, so the item falls into "No Group".
    QCOMPARE(skeleton.findItem(QStringLiteral("ByName"))->group(), QStringLiteral("No Group"));
}

void tst_VelConfigSkeleton::colorProperty()
{
    VelConfigSkeleton skeleton(configName());
    QColor color;
    VelConfigSkeleton::ItemColor *item = skeleton.addItemColor(QStringLiteral("Color"), color, QColor(Qt::red));
    QCOMPARE(item->property(), QVariant(QColor(Qt::red)));
    QVERIFY(item->isEqual(QVariant(QColor(Qt::red))));
    QVERIFY(!item->isEqual(QVariant(QColor(Qt::green))));

    item->setProperty(QVariant(QColor(Qt::green)));
    QCOMPARE(color, QColor(Qt::green));
    // Other variant types go through the meta-type conversion.
    item->setProperty(QVariant(QStringLiteral("#0000ff")));
    QCOMPARE(color, QColor(Qt::blue));
    QVERIFY(item->isEqual(QVariant(QStringLiteral("#0000ff"))));
    // Setting the property twice has left the default at red, which setDefault() then restores.
    QCOMPARE(item->getDefault(), QVariant(QColor(Qt::red)));

    item->setDefault();
    QCOMPARE(color, QColor(Qt::red));
}

void tst_VelConfigSkeleton::fontSaveAndReload()
{
    QFont stored(QStringLiteral("DejaVu Serif"), 13);
    // Italic differs from the default font, so the reload also shows that style is kept, not just
    // family and size.
    stored.setItalic(true);
    {
        VelConfigSkeleton skeleton(configName());
        skeleton.setCurrentGroup(QStringLiteral("Look"));
        QFont font;
        skeleton.addItemFont(QStringLiteral("TextFont"), font, QFont(QStringLiteral("DejaVu Sans"), 10));
        QCOMPARE(font, QFont(QStringLiteral("DejaVu Sans"), 10));
        font = stored;
        QVERIFY(skeleton.save());
    }
    // The expected text comes from QFont::toString() on the same font, so the test does not fix
    // the exact format that Qt writes.
    QVERIFY(fileContents().contains(QByteArray(QByteArray("TextFont=") + stored.toString().toUtf8())));

    // Built from an opened shared config this time, where the other tests pass a file name.
    VelConfigSkeleton skeleton(VelSharedConfig::openConfig(configName()));
    skeleton.setCurrentGroup(QStringLiteral("Look"));
    QFont font;
    VelConfigSkeleton::ItemFont *item =
        skeleton.addItemFont(QStringLiteral("TextFont"), font, QFont(QStringLiteral("DejaVu Sans"), 10));
    QCOMPARE(font.family(), stored.family());
    QCOMPARE(font.pointSize(), 13);
    QVERIFY(font.italic());
    QVERIFY(!item->isDefault());

    item->setDefault();
    QVERIFY(item->isDefault());
    QVERIFY(skeleton.save());
    QVERIFY(!fileContents().contains("TextFont"));
}

void tst_VelConfigSkeleton::fontProperty()
{
    VelConfigSkeleton skeleton(configName());
    QFont font;
    const QFont defaultFont(QStringLiteral("DejaVu Sans"), 10);
    VelConfigSkeleton::ItemFont *item = skeleton.addItemFont(QStringLiteral("Font"), font, defaultFont);
    QCOMPARE(item->property(), QVariant(defaultFont));
    QVERIFY(item->isEqual(QVariant(defaultFont)));

    const QFont other(QStringLiteral("DejaVu Sans Mono"), 8);
    item->setProperty(QVariant(other));
    QCOMPARE(font, other);
    // A font given as text is converted back to a QFont, as the colour text is in colorProperty().
    item->setProperty(QVariant(defaultFont.toString()));
    QCOMPARE(font.family(), defaultFont.family());
    QVERIFY(!item->minValue().isValid());
}

VELTEST_ISOLATED_GUI_MAIN(tst_VelConfigSkeleton)
#include "tst_velconfigskeleton.moc"
