#pragma once
// The maker's addresses, settings of the user's configuration (group "Web")
// with defaults: the product site (also where new releases are downloaded),
// the training site, the contact e-mail shown in the help panes, and the
// server that publishes the release file of the update check.
#include <QString>

QString SiteProduto();
QString SiteAcademia();
QString EmailContato();
QString ServidorAtualizacao();
