// A MariaDB Galera cluster of three nodes on loopback for one test program: each node has
// its own data folder, socket and ports; the first is bootstrapped with the schema and the
// program's account, the others join it by an rsync state transfer. Every node is stopped
// and its folder removed when the object goes, and a watchdog stops them if the test
// program ends without that.
#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <memory>

namespace stations {

class Cluster {
public:
    // Starts the nodes; `antesDeUnir` runs against the first node before the others join
    // (the seed). Throws std::runtime_error with the reason when the cluster cannot run.
    explicit Cluster(int nodos, const std::function<void(QSqlDatabase)>& antesDeUnir = {});
    ~Cluster();
    Cluster(const Cluster&) = delete;
    Cluster& operator=(const Cluster&) = delete;

    int nodos() const { return nodos_; }
    // An administrator connection to database "marvo" on node i (0-based); it reads with
    // causal consistency (it sees everything the cluster committed).
    QSqlDatabase admin(int i);
    // The program's settings file pointing at node i.
    QString settings(int i) const;
    // A status variable of node i ("wsrep_cluster_size").
    QString estado(int i, const QString& variable);
    // Certification failures and brute-force aborts on every node since the start.
    qint64 conflictos();
    // Seconds the start took.
    double segundosInicio() const { return inicio_; }

private:
    void iniciar(const std::function<void(QSqlDatabase)>& antesDeUnir);
    void arrancar(int i, const QString& direccion, bool nuevo);
    void esperarSocket(int i, int segundos);
    void parar(int i);
    QString dir(int i) const;

    int nodos_;
    std::unique_ptr<QTemporaryDir> base_;
    int puerto_ = 0;
    QString rootPassword_;
    QString programPassword_;
    std::vector<qint64> pids_;
    double inicio_ = 0;
};

}  // namespace stations
