// The wait window shows each of its texts whole in its fixed label.
#include "startup/frmEsperando.h"

#include <QFontMetrics>
#include <QLabel>
#include <gtest/gtest.h>

TEST(frmEsperando, EveryTextShowsWholeInTheLabel)
{
    for (const QString& texto : {QStringLiteral("Buscando Servidor"), QStringLiteral("Reintentando Conexion"),
                                 QStringLiteral("Procesando espere...")}) {
        SCOPED_TRACE(texto.toStdString());
        q::frmEsperando::Texto = texto;
        q::frmEsperando::mostrar();
        ASSERT_NE(q::frmEsperando::actual(), nullptr);
        const auto* rotulo = q::frmEsperando::actual()->findChild<QLabel*>(QStringLiteral("lblTexto"));
        ASSERT_NE(rotulo, nullptr);
        EXPECT_EQ(rotulo->text(), texto);
        EXPECT_TRUE(rotulo->font().bold());
        const QRect area = rotulo->contentsRect();
        const QFontMetrics fm(rotulo->font());
        // Word wrap breaks only between words: a word wider than the label is cut off.
        for (const QString& palabra : texto.split(u' '))
            EXPECT_LE(fm.horizontalAdvance(palabra), area.width()) << palabra.toStdString();
        EXPECT_LE(fm.boundingRect(area, Qt::AlignCenter | Qt::TextWordWrap, texto).height(), area.height());
    }
    q::frmEsperando::cerrar();
    q::frmEsperando::Texto = QStringLiteral("Procesando espere...");
}
