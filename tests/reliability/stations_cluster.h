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
    // Only the nodes' folders, ports and settings files, and the first node's data folder:
    // nothing runs. The test starts each node with opciones() as a company's administrator
    // does, sets root's password (claveRaiz) and registers each server it starts (adoptar).
    struct SinIniciar {};
    Cluster(int nodos, SinIniciar);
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
    // Node i's folder (its data folder is "data", its socket "mysqld.sock").
    QString dir(int i) const;
    // The server options of node i as a node of this cluster, joining the first node (which
    // starts a new cluster only with --wsrep-new-cluster added).
    QStringList opciones(int i) const;
    // Root's password, given on node i (running, root without one) and written for every node.
    void claveRaiz(int i);
    // The program's account, made on node i.
    void cuentaPrograma(int i);
    // The server now running in node i's folder (its pid file), stopped with the cluster.
    void adoptar(int i);
    void parar(int i);

private:
    void iniciar(const std::function<void(QSqlDatabase)>& antesDeUnir);
    void arrancar(int i, const QString& direccion, bool nuevo);
    void preparar();
    QStringList opciones(int i, const QString& direccion) const;
    void esperarSocket(int i, int segundos);

    int nodos_;
    std::unique_ptr<QTemporaryDir> base_;
    int puerto_ = 0;
    QString rootPassword_;
    QString programPassword_;
    std::vector<qint64> pids_;
    double inicio_ = 0;
};

}  // namespace stations
