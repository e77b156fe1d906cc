-- MARVO database schema.
--
-- Every table of the system, for MariaDB 10.11 (InnoDB, utf8mb4 with a
-- case-insensitive collation), on a server started with strict SQL mode and
-- lower_case_table_names=1.
--
-- Loading: every table is created with CREATE TABLE IF NOT EXISTS, so the file
-- can be loaded again and again without error and a second load never drops or
-- changes data. To rebuild a database from scratch, drop the database and
-- load this file into the new, empty one.
--
-- Column order matters: the screens add rows by assigning the columns by
-- position, so every table keeps its columns in that fixed order. Positions
-- that no screen writes are kept as reserved columns ("Reservado_N") so that
-- the columns after them stay where the readers and writers expect them.
-- Columns that are only ever addressed by name come after the positioned ones.
--
-- Types:
--   keys of master and document tables  INT AUTO_INCREMENT PRIMARY KEY
--   document numbers (Lanz, Lanz_Caja, Lanz_rh, plan, upload and print
--   numbers, project numbers)            INT NOT NULL DEFAULT 0
--   codes compared as text               VARCHAR(20) NOT NULL DEFAULT '0'
--   one-character flags and states       CHAR(1) NOT NULL DEFAULT '0'
--   amounts and rates                    DECIMAL(18,2) NOT NULL DEFAULT 0
--   texts                                VARCHAR(n) NOT NULL DEFAULT ''
--   long, multi-line texts               TEXT NOT NULL DEFAULT ''
--   dates / date-times / times           DATE / DATETIME / TIME, NULL when not set
-- Text, code, flag and amount columns never hold NULL: a row that leaves a
-- column out gets its default, and the ledger sums and state tests rely on it.
--
-- Document numbers: besides "highest plus one", every writer of a number
-- updates that number's row in the table `numeradores` inside its own
-- transaction (see the end of this file).

-- On a node of a running Galera cluster (replication on, a provider loaded) the cluster
-- replicates the rows of InnoDB tables only: a table of another engine (the MyISAM tables of
-- a dump of the earlier server) reaches every node empty, and the first change of its rows
-- after it becomes InnoDB is refused by the other nodes, which then expel this one. So while
-- the database holds such a table, nothing here runs on a node of a running cluster: the
-- database is loaded and moved on a server that replicates nothing, and the cluster starts
-- from it (README, "Moving an existing database to a Galera cluster"). A new database (no
-- table) and a database already moved (every table InnoDB) pass.
DELIMITER ;;
BEGIN NOT ATOMIC
  DECLARE otras INT;
  DECLARE primera VARCHAR(64);
  DECLARE mensaje VARCHAR(512);
  -- Read from the variables' table, so that a server built without Galera passes too.
  IF (SELECT COUNT(*) FROM information_schema.GLOBAL_VARIABLES
       WHERE (VARIABLE_NAME = 'WSREP_ON' AND VARIABLE_VALUE = 'ON')
          OR (VARIABLE_NAME = 'WSREP_PROVIDER' AND VARIABLE_VALUE NOT IN ('', 'none'))) = 2 THEN
    SELECT COUNT(*), MIN(TABLE_NAME) INTO otras, primera
      FROM information_schema.TABLES
     WHERE TABLE_SCHEMA = DATABASE() AND TABLE_TYPE = 'BASE TABLE' AND COALESCE(ENGINE, '') <> 'InnoDB';
    IF otras > 0 THEN
      SET mensaje = CONCAT('This server is a node of a running Galera cluster, which replicates ',
        'no row of a table that is not InnoDB, and ', otras, ' table(s) of database ', DATABASE(),
        ' are not InnoDB (', primera, ' among them). Nothing was changed. Load and move the ',
        'database on a server that replicates nothing, then start the cluster from it: README, ',
        '"Moving an existing database to a Galera cluster".');
      SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = mensaje;
    END IF;
  END IF;
END;;
DELIMITER ;

SET NAMES utf8mb4;

-- A database without any table is a new one: it gets the `estructura` row at the end
-- of this file. A database that already has tables (one the earlier program filled)
-- gets it only from db/adopt-existing.sql, run to its end.
SET @marvo_base_nueva = (SELECT COUNT(*) = 0 FROM information_schema.TABLES WHERE TABLE_SCHEMA = DATABASE());

SELECT 'db/schema.sql: the tables the database lacks' AS `the move`;

-- The state of the tables: one row, whose `Nivel` says how far the last installation or
-- move went. None while a move is under way (this file, db/adopt-existing.sql, or a
-- move stopped in either); 0 once this file has made a new database, or
-- db/adopt-existing.sql has run to its end; 1 once db/reference.sql, loaded after them,
-- has run to its end: the tables are the program's. The login refuses a database
-- without the row of level 1 and says how to finish the move.
CREATE TABLE IF NOT EXISTS estructura (
  Nivel INT NOT NULL,
  PRIMARY KEY (Nivel)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- From here on the database is being moved (or made).
DELETE FROM estructura;

-- ---------------------------------------------------------------------------
-- Session, users and permissions
-- ---------------------------------------------------------------------------

-- Program version expected by the login: the highest `Version` must equal the
-- version of the running program. Filled by the installation, never by a screen.
CREATE TABLE IF NOT EXISTS version (
  Version INT NOT NULL,
  PRIMARY KEY (Version)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Branches.
CREATE TABLE IF NOT EXISTS Sucursal (
  Sucursal VARCHAR(60) NOT NULL,
  PRIMARY KEY (Sucursal)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Users. `Sucursal` is the user's branch scope (a branch name, or "TODOS").
-- `Password` holds the salted Argon2id hash of the upper-cased password
-- (libsodium crypto_pwhash_str, up to 128 characters); it is compared only in
-- the program, so the column is binary (case-sensitive).
CREATE TABLE IF NOT EXISTS Usuarios (
  Cod_Usuario      INT NOT NULL AUTO_INCREMENT,                        -- 0
  Usuario          VARCHAR(60)  NOT NULL DEFAULT '',                   -- 1
  Sucursal         VARCHAR(60)  NOT NULL DEFAULT '',                   -- 2
  Password         VARCHAR(255) CHARACTER SET utf8mb4 COLLATE utf8mb4_bin
                                NOT NULL DEFAULT '',                   -- 3
  Estado           CHAR(1)      NOT NULL DEFAULT '0',                  -- 4  '0' enabled, '1' disabled
  Cod_Funcionario  VARCHAR(20)  NULL DEFAULT NULL,                   -- 5 NULL: no employee
  Online           DATETIME     NULL DEFAULT NULL,                     -- 6  last login
  PRIMARY KEY (Cod_Usuario),
  UNIQUE KEY uq_usuarios_usuario (Usuario)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Numbered permissions held by each user. `Permisos` is a number: the login
-- compares it with the menu codes as numbers and the screens with the code's
-- digits, and both comparisons agree on a numeric column.
CREATE TABLE IF NOT EXISTS Usuario_Permisos (
  Cod_Usuario_Permiso INT NOT NULL AUTO_INCREMENT,                     -- 0
  Cod_Usuario         INT NOT NULL DEFAULT 0,                          -- 1
  Permisos            INT NOT NULL DEFAULT 0,                          -- 2
  PRIMARY KEY (Cod_Usuario_Permiso),
  KEY idx_usuario_permisos_usuario (Cod_Usuario, Permisos),
  KEY idx_usuario_permisos_permiso (Permisos)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- The grantable permissions shown in the user register, sorted by `orden`.
-- `Autor` is the mark column of the register's grid; it is always empty here.
CREATE TABLE IF NOT EXISTS menu (
  Cod_Permiso  INT          NOT NULL,                                  -- 0 the code stored in Usuario_Permisos.Permisos
  Descripcion  VARCHAR(255) NOT NULL DEFAULT '',                       -- 1
  Autor        VARCHAR(1)   NOT NULL DEFAULT '',                       -- 2 never "X"
  orden        INT          NOT NULL DEFAULT 0,                        -- 3
  Modulo       VARCHAR(60)  NOT NULL DEFAULT '',                       -- 4 screen or menu the code belongs to
  PRIMARY KEY (Cod_Permiso),
  KEY idx_menu_orden (orden)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Cash boxes a user may use ("X" in Acceso) and send transfers to ("X" in
-- Transferencia). Note: the user code is at position 2 here.
CREATE TABLE IF NOT EXISTS usuarios_permisos_cajas (
  Cod_Permiso_Caja INT NOT NULL AUTO_INCREMENT,                        -- 0
  Cod_Caja         VARCHAR(20) NOT NULL DEFAULT '0',                   -- 1 Cuentas.Cod_Cuenta
  Cod_Usuario      INT         NOT NULL DEFAULT 0,                     -- 2
  Acceso           VARCHAR(1)  NOT NULL DEFAULT '',                    -- 3 "X" or empty
  Transferencia    VARCHAR(1)  NOT NULL DEFAULT '',                    -- 4 "X" or empty
  PRIMARY KEY (Cod_Permiso_Caja),
  KEY idx_permisos_cajas_usuario (Cod_Usuario, Cod_Caja)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Stock deposits a user may access / transfer to. The user code is at
-- position 1 here.
CREATE TABLE IF NOT EXISTS Usuarios_Permisos_Depositos (
  Cod_Permiso_Deposito INT NOT NULL AUTO_INCREMENT,                    -- 0
  Cod_Usuario          INT         NOT NULL DEFAULT 0,                 -- 1
  Cod_Deposito         VARCHAR(20) NOT NULL DEFAULT '0',               -- 2 Depositos.Cod_Deposito
  Acceder              VARCHAR(1)  NOT NULL DEFAULT '',                -- 3 "X" or empty
  Transferir           VARCHAR(1)  NOT NULL DEFAULT '',                -- 4 "X" or empty
  PRIMARY KEY (Cod_Permiso_Deposito),
  KEY idx_permisos_depositos_usuario (Cod_Usuario, Cod_Deposito)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Reminders of the main window, by the author's employee code.
CREATE TABLE IF NOT EXISTS Lembretes (
  Cod_Lembrete     INT NOT NULL AUTO_INCREMENT,                        -- 0
  Cod_Funcionario  VARCHAR(20)  NOT NULL DEFAULT '0',                  -- 1 author's employee code
  Estado           CHAR(1)      NOT NULL DEFAULT '0',                  -- 2 '0' open, '1' done
  Titulo           VARCHAR(255) NOT NULL DEFAULT '',                   -- 3
  Texto            TEXT         NOT NULL DEFAULT '',                   -- 4
  PRIMARY KEY (Cod_Lembrete),
  KEY idx_lembretes_funcionario (Cod_Funcionario, Estado)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Internal messages: one row per recipient.
CREATE TABLE IF NOT EXISTS Mensages (
  Cod_Mensage    INT NOT NULL AUTO_INCREMENT,                          -- 0
  Fecha_Envio    DATETIME     NULL DEFAULT NULL,                       -- 1
  Emisor         VARCHAR(60)  NOT NULL DEFAULT '',                     -- 2 sender's login name
  Receptor       VARCHAR(60)  NOT NULL DEFAULT '',                     -- 3 recipient's login name
  Mensage        TEXT         NOT NULL DEFAULT '',                     -- 4
  Estado         CHAR(1)      NOT NULL DEFAULT '0',                    -- 5 '0' unread, '1' read
  Reservado_6    VARCHAR(255) NOT NULL DEFAULT '',                     -- 6 not used
  Asunto         VARCHAR(255) NOT NULL DEFAULT '',                     -- 7
  Fecha_Lectura  DATETIME     NULL DEFAULT NULL,                       -- 8 (by name) when it was marked read
  PRIMARY KEY (Cod_Mensage),
  KEY idx_mensages_receptor (Receptor, Estado, Fecha_Envio, Emisor),
  KEY idx_mensages_emisor (Emisor, Estado, Fecha_Envio)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Exchange rates, guaraníes per dollar. Filled from outside the system; the
-- latest rate is the row with the highest `Cod_Cambio`.
CREATE TABLE IF NOT EXISTS Cambio (
  Cod_Cambio  INT NOT NULL AUTO_INCREMENT,                             -- 0
  Fecha       DATE          NULL DEFAULT NULL,                         -- 1
  USD_GS      DECIMAL(18,2) NOT NULL DEFAULT 0,                        -- 2
  PRIMARY KEY (Cod_Cambio),
  KEY idx_cambio_fecha (Fecha)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- ---------------------------------------------------------------------------
-- The money ledger
-- ---------------------------------------------------------------------------

-- One row per money movement, kind given by `Serie`. Positions 0 to 71 are
-- fixed (writers assign by position); 22-24, 55 and 60 are never written.
-- The columns after 71 are only addressed by name; `hora_registro` and
-- `Fecha_Generado` are kept by the server.
CREATE TABLE IF NOT EXISTS Movimientos (
  Cod_Movimientos         INT NOT NULL AUTO_INCREMENT,                 -- 0
  Serie                   VARCHAR(10)   NOT NULL DEFAULT '',           -- 1
  Fecha                   DATE          NULL DEFAULT NULL,             -- 2
  Venc                    DATE          NULL DEFAULT NULL,             -- 3
  Cod_Cliente             VARCHAR(20)   NOT NULL DEFAULT '0',          -- 4
  Cliente                 VARCHAR(255)  NOT NULL DEFAULT '',           -- 5
  Cod_Produto             VARCHAR(20)   NOT NULL DEFAULT '0',          -- 6
  Produto                 VARCHAR(255)  NOT NULL DEFAULT '',           -- 7
  Lanz                    INT           NOT NULL DEFAULT 0,            -- 8
  Factura_Legal           VARCHAR(60)   NOT NULL DEFAULT '',           -- 9
  Cantidad                DECIMAL(18,2) NOT NULL DEFAULT 0,            -- 10
  Precio_Unitario         DECIMAL(18,2) NOT NULL DEFAULT 0,            -- 11
  Valor                   DECIMAL(18,2) NOT NULL DEFAULT 0,            -- 12
  Recibo                  VARCHAR(60)   NOT NULL DEFAULT '',           -- 13
  Descuento_Valor         DECIMAL(18,2) NOT NULL DEFAULT 0,            -- 14
  Usuario                 VARCHAR(60)   NOT NULL DEFAULT '',           -- 15
  Sucursal                VARCHAR(60)   NOT NULL DEFAULT '',           -- 16
  Clase_Movimiento        VARCHAR(20)   NOT NULL DEFAULT '0',          -- 17
  Cod_Cuenta              VARCHAR(20)   NOT NULL DEFAULT '0',          -- 18
  Cuenta                  VARCHAR(255)  NOT NULL DEFAULT '',           -- 19
  Obs                     VARCHAR(1000) NOT NULL DEFAULT '',           -- 20
  Reg_Status              CHAR(1)       NOT NULL DEFAULT '0',          -- 21
  Reservado_22            VARCHAR(255)  NOT NULL DEFAULT '',           -- 22 never written
  Reservado_23            VARCHAR(255)  NOT NULL DEFAULT '',           -- 23 never written
  Reservado_24            VARCHAR(255)  NOT NULL DEFAULT '',           -- 24 never written
  Confirmado_Pendiente    CHAR(1)       NOT NULL DEFAULT '0',          -- 25
  Ciudad                  VARCHAR(100)  NOT NULL DEFAULT '',           -- 26
  Cod_Vendedor            VARCHAR(20)   NOT NULL DEFAULT '0',          -- 27
  Vendedor                VARCHAR(255)  NOT NULL DEFAULT '',           -- 28
  Valor_Pago              DECIMAL(18,2) NOT NULL DEFAULT 0,            -- 29
  Cuenta_Entrada          DECIMAL(18,2) NOT NULL DEFAULT 0,            -- 30
  Cuenta_Salida           DECIMAL(18,2) NOT NULL DEFAULT 0,            -- 31
  Valor_Exenta            DECIMAL(18,2) NOT NULL DEFAULT 0,            -- 32
  Valor_Iva_5             DECIMAL(18,2) NOT NULL DEFAULT 0,            -- 33
  Valor_Iva_10            DECIMAL(18,2) NOT NULL DEFAULT 0,            -- 34
  Cod_Central_Costo       VARCHAR(20)   NOT NULL DEFAULT '0',          -- 35
  Central_Costo           VARCHAR(255)  NOT NULL DEFAULT '',           -- 36
  Cod_Tipo_Gasto          VARCHAR(20)   NOT NULL DEFAULT '0',          -- 37
  Tipo_Gasto              VARCHAR(255)  NOT NULL DEFAULT '',           -- 38
  Fecha_Cobro             DATE          NULL DEFAULT NULL,             -- 39
  Hora                    TIME          NULL DEFAULT NULL,             -- 40
  Con_Factura             CHAR(1)       NOT NULL DEFAULT '0',          -- 41 "S" / "N"
  Cod_Vehiculo            VARCHAR(20)   NOT NULL DEFAULT '0',          -- 42
  Vehiculo                VARCHAR(255)  NOT NULL DEFAULT '',           -- 43
  Moneda                  VARCHAR(5)    NOT NULL DEFAULT '',           -- 44 "G$" / "U$D"
  Credito_contado         CHAR(1)       NOT NULL DEFAULT '0',          -- 45
  Lanz_Caja               INT           NOT NULL DEFAULT 0,            -- 46
  Cod_Funcionario         VARCHAR(20)   NOT NULL DEFAULT '0',          -- 47
  Funcionario             VARCHAR(255)  NOT NULL DEFAULT '',           -- 48
  Cod_Asiento_rh          VARCHAR(20)   NOT NULL DEFAULT '0',          -- 49
  Asiento_rh              VARCHAR(255)  NOT NULL DEFAULT '',           -- 50
  RH_Credito              DECIMAL(18,2) NOT NULL DEFAULT 0,            -- 51
  RH_Debito               DECIMAL(18,2) NOT NULL DEFAULT 0,            -- 52
  Lanz_rh                 INT           NOT NULL DEFAULT 0,            -- 53
  Debito_Credito_rh       CHAR(1)       NOT NULL DEFAULT '0',          -- 54
  Reservado_55            VARCHAR(255)  NOT NULL DEFAULT '',           -- 55 never written
  Cambio                  DECIMAL(18,2) NOT NULL DEFAULT 0,            -- 56 rate of the day
  Cod_Proveedor           VARCHAR(20)   NOT NULL DEFAULT '0',          -- 57
  Proveedor               VARCHAR(255)  NOT NULL DEFAULT '',           -- 58
  Doc_descuento           VARCHAR(60)   NOT NULL DEFAULT '',           -- 59
  Reservado_60            VARCHAR(255)  NOT NULL DEFAULT '',           -- 60 never written
  Cod_Chequera            VARCHAR(20)   NOT NULL DEFAULT '0',          -- 61
  N_chequera              VARCHAR(30)   NOT NULL DEFAULT '',           -- 62
  N_cheque                VARCHAR(30)   NOT NULL DEFAULT '',           -- 63
  Cod_proyecto            VARCHAR(20)   NOT NULL DEFAULT '0',          -- 64
  Proyecto                VARCHAR(255)  NOT NULL DEFAULT '',           -- 65
  Ruc                     VARCHAR(40)   NOT NULL DEFAULT '',           -- 66
  Valor_Iva_100           DECIMAL(18,2) NOT NULL DEFAULT 0,            -- 67
  Kilometrage             VARCHAR(30)   NOT NULL DEFAULT '',           -- 68
  Pago_Cheque             CHAR(1)       NOT NULL DEFAULT '0',          -- 69
  Fobrix                  CHAR(1)       NOT NULL DEFAULT '0',          -- 70
  Cod_Viatico             VARCHAR(20)   NOT NULL DEFAULT '0',          -- 71
  -- addressed by name only
  hora_registro           DATETIME      NULL DEFAULT CURRENT_TIMESTAMP
                                        ON UPDATE CURRENT_TIMESTAMP,   -- time of the row's last write; NULL: none recorded
  Fecha_Generado          DATETIME      NULL DEFAULT CURRENT_TIMESTAMP, -- time the row was created; NULL: none recorded
  Pago_Adelantado_Credito DECIMAL(18,2) NOT NULL DEFAULT 0,
  Stock_Entrada           DECIMAL(18,2) NOT NULL DEFAULT 0,
  Stock_Salida            DECIMAL(18,2) NOT NULL DEFAULT 0,
  Deposito                VARCHAR(20)   NOT NULL DEFAULT '0',
  Precio                  DECIMAL(18,2) NOT NULL DEFAULT 0,
  Conmodato               VARCHAR(60)   NOT NULL DEFAULT '',
  Cod_Tecnico_2           VARCHAR(20)   NOT NULL DEFAULT '0',
  Tipo_Serv               VARCHAR(60)   NOT NULL DEFAULT '',
  Internet_Venta_Servicio VARCHAR(60)   NOT NULL DEFAULT '',
  PRIMARY KEY (Cod_Movimientos),
  KEY idx_mov_lanz (Lanz),
  KEY idx_mov_lanz_caja (Lanz_Caja),
  KEY idx_mov_lanz_rh (Lanz_rh),
  KEY idx_mov_cuenta_fecha_cobro (Cod_Cuenta, Fecha_Cobro, Cuenta_Entrada, Cuenta_Salida),  -- box balances read the index alone
  KEY idx_mov_serie_sucursal_fecha (Serie, Sucursal, Fecha),
  KEY idx_mov_serie_fecha_cobro (Serie, Fecha_Cobro),
  KEY idx_mov_proyecto_tipo_gasto (Cod_proyecto, Cod_Tipo_Gasto),
  KEY idx_mov_tipo_gasto_fecha_cobro (Cod_Tipo_Gasto, Fecha_Cobro),
  KEY idx_mov_viatico (Cod_Viatico),
  KEY idx_mov_cliente (Cod_Cliente, Serie, Moneda),
  KEY idx_mov_proveedor (Cod_Proveedor, Serie, Moneda),
  KEY idx_mov_funcionario (Cod_Funcionario, Serie),
  KEY idx_mov_chequera (Cod_Chequera, Cod_Cuenta)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- ---------------------------------------------------------------------------
-- Cash boxes and cheque books (filled from outside the system)
-- ---------------------------------------------------------------------------

-- Cash boxes (`Banco` '0') and bank accounts (`Banco` '1'). The travel
-- allowances use boxes 7 and 8.
CREATE TABLE IF NOT EXISTS Cuentas (
  Cod_Cuenta   INT NOT NULL AUTO_INCREMENT,                            -- 0
  Descripcion  VARCHAR(255) NOT NULL DEFAULT '',                       -- 1
  Moneda       VARCHAR(5)   NOT NULL DEFAULT '',                       -- 2 "G$" / "U$D"
  Sucursal     VARCHAR(60)  NOT NULL DEFAULT '',                       -- 3
  Reservado_4  VARCHAR(255) NOT NULL DEFAULT '',                       -- 4 not used
  Banco        CHAR(1)      NOT NULL DEFAULT '0',                      -- 5
  Orden        INT          NOT NULL DEFAULT 0,                        -- display order
  PRIMARY KEY (Cod_Cuenta),
  KEY idx_cuentas_descripcion (Descripcion),
  KEY idx_cuentas_banco_orden (Banco, Orden)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Cheque books of the bank accounts; read by name.
CREATE TABLE IF NOT EXISTS Chequeras (
  Cod_Chequera       INT NOT NULL AUTO_INCREMENT,
  N_chequera         VARCHAR(30)  NOT NULL DEFAULT '',
  Tipo_Cheque        VARCHAR(30)  NOT NULL DEFAULT '',
  Cod_Banco          VARCHAR(20)  NOT NULL DEFAULT '0',                -- Cuentas.Cod_Cuenta
  Habilitada         CHAR(1)      NOT NULL DEFAULT '0',
  N_ch_Inicio        BIGINT       NOT NULL DEFAULT 0,
  N_Ch_Fin           BIGINT       NOT NULL DEFAULT 0,
  Fecha_Adquisicion  DATE         NULL DEFAULT NULL,
  PRIMARY KEY (Cod_Chequera),
  KEY idx_chequeras_banco (Cod_Banco, Habilitada),
  KEY idx_chequeras_numero (N_chequera)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- ---------------------------------------------------------------------------
-- Master catalogs
-- ---------------------------------------------------------------------------

-- Tax-number registry (filled from outside). Looked up by `ci`, as a number.
CREATE TABLE IF NOT EXISTS ruc_set (
  Cod_Ruc             INT NOT NULL AUTO_INCREMENT,                     -- 0
  ci                  BIGINT       NOT NULL DEFAULT 0,                 -- 1 number without check digit
  Razon_Social        VARCHAR(255) NOT NULL DEFAULT '',                -- 2 registered name
  Digito_Verificador  VARCHAR(2)   NOT NULL DEFAULT '',                -- 3 check digit
  PRIMARY KEY (Cod_Ruc),
  KEY idx_ruc_set_ci (ci)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Suppliers. Supplier 7 is the service station of the fuel vouchers.
CREATE TABLE IF NOT EXISTS Proveedores (
  Cod_Proveedores     INT NOT NULL AUTO_INCREMENT,                     -- 0
  Ci                  VARCHAR(30)  NOT NULL DEFAULT '',                -- 1 identity card
  Ruc                 VARCHAR(30)  NOT NULL DEFAULT '',                -- 2 without check digit
  Ruc_Id              VARCHAR(5)   NOT NULL DEFAULT '',                -- 3 check digit
  Proveedor           VARCHAR(255) NOT NULL DEFAULT '',                -- 4
  Proveedor_Fantasia  VARCHAR(255) NOT NULL DEFAULT '',                -- 5
  Produtos            VARCHAR(500) NOT NULL DEFAULT '',                -- 6
  Telefone_1          VARCHAR(60)  NOT NULL DEFAULT '',                -- 7
  Telefone_2          VARCHAR(60)  NOT NULL DEFAULT '',                -- 8
  Telefone_3          VARCHAR(60)  NOT NULL DEFAULT '',                -- 9
  Email               VARCHAR(255) NOT NULL DEFAULT '',                -- 10
  Ciudad              VARCHAR(100) NOT NULL DEFAULT '',                -- 11
  Contacto_1          VARCHAR(255) NOT NULL DEFAULT '',                -- 12
  Contacto_1_Dato     VARCHAR(255) NOT NULL DEFAULT '',                -- 13
  Contacto_2          VARCHAR(255) NOT NULL DEFAULT '',                -- 14
  Contacto_2_Dato     VARCHAR(255) NOT NULL DEFAULT '',                -- 15
  Contacto_3          VARCHAR(255) NOT NULL DEFAULT '',                -- 16
  Contacto_3_Dato     VARCHAR(255) NOT NULL DEFAULT '',                -- 17
  Contacto_4          VARCHAR(255) NOT NULL DEFAULT '',                -- 18
  Contacto_4_Dato     VARCHAR(255) NOT NULL DEFAULT '',                -- 19
  Obs                 TEXT         NOT NULL DEFAULT '',                -- 20
  Fecha_Registro      DATETIME     NULL DEFAULT CURRENT_TIMESTAMP,     -- 21 kept by the server (NULL: none recorded); the list's hidden last column
  PRIMARY KEY (Cod_Proveedores),
  KEY idx_proveedores_ruc (Ruc),
  KEY idx_proveedores_nombre (Proveedor)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Cost centres. Centres 2, 3 and 7 are used by fixed code.
CREATE TABLE IF NOT EXISTS Central_Costo (
  Cod_Central_Costos  INT NOT NULL AUTO_INCREMENT,                     -- 0
  Descripcion         VARCHAR(255) NOT NULL DEFAULT '',                -- 1
  PRIMARY KEY (Cod_Central_Costos),
  KEY idx_central_costo_descripcion (Descripcion)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Expense types of each cost centre. Several types are used by fixed code.
CREATE TABLE IF NOT EXISTS Tipo_Gasto (
  Cod_Tipo_Gasto          INT NOT NULL AUTO_INCREMENT,                 -- 0
  Descripcion             VARCHAR(255) NOT NULL DEFAULT '',            -- 1
  Cod_Central_Costo       VARCHAR(20)  NOT NULL DEFAULT '0',           -- 2
  Central_Costo           VARCHAR(255) NOT NULL DEFAULT '',            -- 3 centre name copied at save
  Clasificacion_Contable  VARCHAR(20)  NOT NULL DEFAULT '',            -- 4 "PASIVO" / "ACTIVO"
  Modulo_Custo            VARCHAR(20)  NOT NULL DEFAULT '',            -- 5 "FIXO" / "VARIABLE"
  PRIMARY KEY (Cod_Tipo_Gasto),
  KEY idx_tipo_gasto_centro (Cod_Central_Costo, Descripcion),
  KEY idx_tipo_gasto_descripcion (Descripcion)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Vehicles (filled from outside).
CREATE TABLE IF NOT EXISTS Vehiculos (
  Cod_Vehiculo    INT NOT NULL AUTO_INCREMENT,                         -- 0
  Descripcion     VARCHAR(255) NOT NULL DEFAULT '',                    -- 1
  Sucursal        VARCHAR(60)  NOT NULL DEFAULT '',                    -- 2
  Antiguedad      DATE         NULL DEFAULT NULL,                      -- 3
  Kilometraje     VARCHAR(20)  NOT NULL DEFAULT '',                    -- 4
  Chapa_Vehiculo  VARCHAR(20)  NOT NULL DEFAULT '',                    -- 5 number plate
  Anio            VARCHAR(4)   NOT NULL DEFAULT '',                    -- 6
  Combustible     VARCHAR(30)  NOT NULL DEFAULT '',                    -- 7
  Es_Deposito     CHAR(1)      NOT NULL DEFAULT '0',                   -- 8 '1' also a stock deposit
  Habilitado      CHAR(1)      NOT NULL DEFAULT '0',                   -- 9 '1' in use
  Chasis          VARCHAR(60)  NOT NULL DEFAULT '',                    -- 10
  PRIMARY KEY (Cod_Vehiculo),
  KEY idx_vehiculos_descripcion (Descripcion, Habilitado)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Stock deposits (filled from outside). A vehicle that carries stock has one
-- deposit row with its code in `Cod_Vehiculo` and '1' in `Es_Vehiculo`.
CREATE TABLE IF NOT EXISTS Depositos (
  Cod_Deposito  INT NOT NULL AUTO_INCREMENT,                           -- 0
  Descripcion   VARCHAR(255) NOT NULL DEFAULT '',                      -- 1
  Sucursal      VARCHAR(60)  NOT NULL DEFAULT '',                      -- 2
  Cod_Vehiculo  VARCHAR(20)  NOT NULL DEFAULT '0',                     -- 3
  Es_Vehiculo   CHAR(1)      NOT NULL DEFAULT '0',                     -- 4
  Reservado_5   VARCHAR(255) NOT NULL DEFAULT '',                      -- 5 not used
  Reservado_6   VARCHAR(255) NOT NULL DEFAULT '',                      -- 6 not used
  Reservado_7   VARCHAR(255) NOT NULL DEFAULT '',                      -- 7 not used
  Habilitado    CHAR(1)      NOT NULL DEFAULT '0',                     -- 8 '1' in use
  Reservado_9   VARCHAR(255) NOT NULL DEFAULT '',                      -- 9 not used
  AUX           VARCHAR(1)   NOT NULL DEFAULT '',                      -- spare column for grids
  PRIMARY KEY (Cod_Deposito)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Product sub-groups (filled from outside).
CREATE TABLE IF NOT EXISTS Sub_Grupo (
  Cod_Sub_Grupo  INT NOT NULL AUTO_INCREMENT,                          -- 0
  Sub_Grupo      VARCHAR(255) NOT NULL DEFAULT '',
  Cod_Grupo      VARCHAR(20)  NOT NULL DEFAULT '0',
  Grupo          VARCHAR(255) NOT NULL DEFAULT '',
  PRIMARY KEY (Cod_Sub_Grupo),
  KEY idx_sub_grupo_grupo (Grupo)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Products. Position 34 is the authorisation flag; positions 17 to 33 are
-- kept free so that it stays there.
CREATE TABLE IF NOT EXISTS produtos (
  Cod_Produtos          INT NOT NULL AUTO_INCREMENT,                   -- 0
  Produto               VARCHAR(255)  NOT NULL DEFAULT '',             -- 1
  Cod_Grupo             VARCHAR(20)   NOT NULL DEFAULT '0',            -- 2
  Grupo                 VARCHAR(255)  NOT NULL DEFAULT '',             -- 3
  Cod_Sub_Grupo         VARCHAR(20)   NOT NULL DEFAULT '0',            -- 4
  Subgrupo              VARCHAR(255)  NOT NULL DEFAULT '',             -- 5
  Unidad                VARCHAR(10)   NOT NULL DEFAULT '',             -- 6
  Precio_Compra         DECIMAL(18,2) NOT NULL DEFAULT 0,              -- 7
  Precio_Venta_Contado  DECIMAL(18,2) NOT NULL DEFAULT 0,              -- 8
  Precio_Venta_Credito  DECIMAL(18,2) NOT NULL DEFAULT 0,              -- 9
  Stock_Minimo          DECIMAL(18,2) NOT NULL DEFAULT 0,              -- 10
  Obs                   TEXT          NOT NULL DEFAULT '',             -- 11
  Reservado_12          VARCHAR(255)  NOT NULL DEFAULT '',             -- 12 not used
  Reservado_13          VARCHAR(255)  NOT NULL DEFAULT '',             -- 13 not used
  Reservado_14          VARCHAR(255)  NOT NULL DEFAULT '',             -- 14 not used
  Cod_Provedor          VARCHAR(20)   NOT NULL DEFAULT '0',            -- 15
  Provedor              VARCHAR(255)  NOT NULL DEFAULT '',             -- 16
  Reservado_17          VARCHAR(255)  NOT NULL DEFAULT '',             -- 17 not used
  Reservado_18          VARCHAR(255)  NOT NULL DEFAULT '',             -- 18 not used
  Reservado_19          VARCHAR(255)  NOT NULL DEFAULT '',             -- 19 not used
  Reservado_20          VARCHAR(255)  NOT NULL DEFAULT '',             -- 20 not used
  Reservado_21          VARCHAR(255)  NOT NULL DEFAULT '',             -- 21 not used
  Reservado_22          VARCHAR(255)  NOT NULL DEFAULT '',             -- 22 not used
  Reservado_23          VARCHAR(255)  NOT NULL DEFAULT '',             -- 23 not used
  Reservado_24          VARCHAR(255)  NOT NULL DEFAULT '',             -- 24 not used
  Reservado_25          VARCHAR(255)  NOT NULL DEFAULT '',             -- 25 not used
  Reservado_26          VARCHAR(255)  NOT NULL DEFAULT '',             -- 26 not used
  Reservado_27          VARCHAR(255)  NOT NULL DEFAULT '',             -- 27 not used
  Reservado_28          VARCHAR(255)  NOT NULL DEFAULT '',             -- 28 not used
  Reservado_29          VARCHAR(255)  NOT NULL DEFAULT '',             -- 29 not used
  Reservado_30          VARCHAR(255)  NOT NULL DEFAULT '',             -- 30 not used
  Reservado_31          VARCHAR(255)  NOT NULL DEFAULT '',             -- 31 not used
  Reservado_32          VARCHAR(255)  NOT NULL DEFAULT '',             -- 32 not used
  Reservado_33          VARCHAR(255)  NOT NULL DEFAULT '',             -- 33 not used
  Autorizado            CHAR(1)       NOT NULL DEFAULT '0',            -- 34 '1' authorised
  PRIMARY KEY (Cod_Produtos),
  KEY idx_produtos_produto (Produto)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- ---------------------------------------------------------------------------
-- Customers
-- ---------------------------------------------------------------------------

-- `Estado_Cliente`: '1' and '3' awaiting authorisation, '4' no credit,
-- '0' authorised, '2' deleted (the row stays).
CREATE TABLE IF NOT EXISTS Clientes (
  Cod_Cliente             INT NOT NULL AUTO_INCREMENT,                 -- 0
  CI                      VARCHAR(30)  NOT NULL DEFAULT '',            -- 1
  Ruc                     VARCHAR(30)  NOT NULL DEFAULT '',            -- 2
  Nombre                  VARCHAR(255) NOT NULL DEFAULT '',            -- 3
  Sucursal                VARCHAR(60)  NOT NULL DEFAULT '',            -- 4
  Fantasia                VARCHAR(255) NOT NULL DEFAULT '',            -- 5
  Telefono                VARCHAR(60)  NOT NULL DEFAULT '',            -- 6
  Direccion               TEXT         NOT NULL DEFAULT '',            -- 7
  Barrio                  VARCHAR(100) NOT NULL DEFAULT '',            -- 8
  Ciudad                  VARCHAR(100) NOT NULL DEFAULT '',            -- 9
  Observacion             TEXT         NOT NULL DEFAULT '',            -- 10
  Ruc_Id                  VARCHAR(5)   NOT NULL DEFAULT '',            -- 11 check digit
  Telefono_2              VARCHAR(60)  NOT NULL DEFAULT '',            -- 12
  Telefono_3              VARCHAR(60)  NOT NULL DEFAULT '',            -- 13
  Email                   VARCHAR(255) NOT NULL DEFAULT '',            -- 14
  Firmante                VARCHAR(255) NOT NULL DEFAULT '',            -- 15
  Referencia_Per_1        VARCHAR(255) NOT NULL DEFAULT '',            -- 16
  Referencia_Per_2        VARCHAR(255) NOT NULL DEFAULT '',            -- 17
  Referencia_Per_1_Dato   VARCHAR(255) NOT NULL DEFAULT '',            -- 18
  Referencia_Per_2_Dato   VARCHAR(255) NOT NULL DEFAULT '',            -- 19
  Nacionalidad            VARCHAR(60)  NOT NULL DEFAULT '',            -- 20
  Reservado_21            VARCHAR(255) NOT NULL DEFAULT '',            -- 21 not set by the system
  Estado_Cliente          CHAR(1)      NOT NULL DEFAULT '0',           -- 22
  Reservado_23            VARCHAR(255) NOT NULL DEFAULT '',            -- 23 not set by the system
  Reservado_24            VARCHAR(255) NOT NULL DEFAULT '',            -- 24 not set by the system
  Referencia_Com_1        VARCHAR(255) NOT NULL DEFAULT '',            -- 25
  Referencia_Com_1_Dato   VARCHAR(255) NOT NULL DEFAULT '',            -- 26
  Referencia_Com_2        VARCHAR(255) NOT NULL DEFAULT '',            -- 27
  Referencia_Com_2_Dato   VARCHAR(255) NOT NULL DEFAULT '',            -- 28
  Reservado_29            VARCHAR(255) NOT NULL DEFAULT '',            -- 29 not set by the system
  Nascimiento             DATE         NULL DEFAULT NULL,              -- 30 2000-01-01 = not given
  Departamento            VARCHAR(100) NOT NULL DEFAULT '',            -- 31
  Profesion               VARCHAR(100) NOT NULL DEFAULT '',            -- 32
  PRIMARY KEY (Cod_Cliente),
  KEY idx_clientes_ci (CI),
  KEY idx_clientes_ruc (Ruc),
  KEY idx_clientes_nombre (Nombre),
  KEY idx_clientes_sucursal (Sucursal, Estado_Cliente)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- ---------------------------------------------------------------------------
-- Furniture projects
-- ---------------------------------------------------------------------------

-- Project header. Positions 0 to 34 are fixed. Positions 15 and 21 to 23
-- hold the data of the purchase-order checking screen, which reads them by
-- position; the columns only addressed by name (approval, deletion and
-- checking state) come after position 34.
CREATE TABLE IF NOT EXISTS proyectos (
  Cod_Mov               INT NOT NULL AUTO_INCREMENT,                   -- 0
  Cod_Proyecto          INT           NOT NULL DEFAULT 0,              -- 1 project number
  Fecha_Ini_Proyecto    DATE          NULL DEFAULT NULL,               -- 2
  Cod_Cliente           VARCHAR(20)   NOT NULL DEFAULT '0',            -- 3
  Cliente               VARCHAR(255)  NOT NULL DEFAULT '',             -- 4
  Contacto              VARCHAR(255)  NOT NULL DEFAULT '',             -- 5 "A/C."
  Telefono              VARCHAR(60)   NOT NULL DEFAULT '',             -- 6
  Email                 VARCHAR(255)  NOT NULL DEFAULT '',             -- 7
  Descripcion           VARCHAR(255)  NOT NULL DEFAULT '',             -- 8 alias
  Cod_Proyectista       VARCHAR(20)   NOT NULL DEFAULT '0',            -- 9 designer's employee code
  PROYECTISTA           VARCHAR(255)  NOT NULL DEFAULT '',             -- 10
  Estado                VARCHAR(20)   NOT NULL DEFAULT '',             -- 11 PENDIENTE ... FACTURADO
  Fecha_Modificado      DATETIME      NULL DEFAULT NULL,               -- 12 last header write
  Usuario_Modificado    VARCHAR(60)   NOT NULL DEFAULT '',             -- 13
  Reservado_14          VARCHAR(255)  NOT NULL DEFAULT '',             -- 14 not used
  Fecha_Contrato_Conf   DATE          NULL DEFAULT NULL,               -- 15 contract date shown by the checking screen
  Sucursal              VARCHAR(60)   NOT NULL DEFAULT '',             -- 16
  Moneda                VARCHAR(5)    NOT NULL DEFAULT '',             -- 17
  Obs                   TEXT          NOT NULL DEFAULT '',             -- 18
  Reservado_19          VARCHAR(255)  NOT NULL DEFAULT '',             -- 19 not used
  Reservado_20          VARCHAR(255)  NOT NULL DEFAULT '',             -- 20 not used
  Conf_Habilitada       CHAR(1)       NOT NULL DEFAULT '0',            -- 21 '1' enables checking FINALIZAR / IMPRIMIR
  Cod_Conferente        VARCHAR(20)   NOT NULL DEFAULT '0',            -- 22 checker's employee code
  Fecha_Prevista        DATE          NULL DEFAULT NULL,               -- 23 forecast date of the checking
  Reservado_24          VARCHAR(255)  NOT NULL DEFAULT '',             -- 24 not used
  Cod_Indicador         VARCHAR(20)   NOT NULL DEFAULT '0',            -- 25 referring supplier's code
  Indicador             VARCHAR(255)  NOT NULL DEFAULT '',             -- 26 referring supplier's name
  Comision_Indicador    DECIMAL(18,2) NOT NULL DEFAULT 0,              -- 27 percent
  Comision_Proyectista  DECIMAL(18,2) NOT NULL DEFAULT 0,              -- 28 percent
  Direccion_Entrega     VARCHAR(255)  NOT NULL DEFAULT '',             -- 29
  Barrio_Entrega        VARCHAR(100)  NOT NULL DEFAULT '',             -- 30
  Ciudad_Entrega        VARCHAR(100)  NOT NULL DEFAULT '',             -- 31
  Departamento_Entrega  VARCHAR(100)  NOT NULL DEFAULT '',             -- 32
  Tipo_Contrato         VARCHAR(20)   NOT NULL DEFAULT '',             -- 33 "NORMAL" / "FUTURO"
  Fecha_Contrato        DATE          NULL DEFAULT NULL,               -- 34 set by the contract printing
  -- addressed by name only
  Fecha_Aprovacion      DATE          NULL DEFAULT NULL,
  Usuario_Aprovacion    VARCHAR(60)   NOT NULL DEFAULT '',
  Obs_Aprovacion        TEXT          NOT NULL DEFAULT '',
  Activo                CHAR(1)       NOT NULL DEFAULT '0',            -- '0' listed, '1' deleted
  ESTADO_CONF           CHAR(1)       NOT NULL DEFAULT '0',            -- '0' not for checking, '1' pending, '2' finished
  PRIMARY KEY (Cod_Mov),
  UNIQUE KEY idx_proyectos_numero (Cod_Proyecto),
  KEY idx_proyectos_sucursal (Sucursal, Activo, Estado, Cod_Proyecto),
  KEY idx_proyectos_cliente (Cod_Cliente),
  KEY idx_proyectos_conf (ESTADO_CONF)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Presentations of a project to its customer.
CREATE TABLE IF NOT EXISTS proyectos_presentaciones (
  Cod_Ord             INT NOT NULL AUTO_INCREMENT,                     -- 0
  Cod_Proyecto        INT          NOT NULL DEFAULT 0,                 -- 1
  Fecha_Presentacion  DATE         NULL DEFAULT NULL,                  -- 2
  Presentado_Por      VARCHAR(255) NOT NULL DEFAULT '',                -- 3
  Detalles            TEXT         NOT NULL DEFAULT '',                -- 4
  Usuario             VARCHAR(60)  NOT NULL DEFAULT '',                -- 5
  PRIMARY KEY (Cod_Ord),
  KEY idx_presentaciones_proyecto (Cod_Proyecto)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Furniture lines offered for an ambiente.
CREATE TABLE IF NOT EXISTS tipo_mueble_linea (
  Cod_Linea    INT NOT NULL AUTO_INCREMENT,
  Descripcion  VARCHAR(255) NOT NULL DEFAULT '',
  PRIMARY KEY (Cod_Linea)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Ambientes (rooms) of a project: one row per saved version. The first row of
-- an ambiente only reserves its number and keeps `Orden_Produto` empty.
CREATE TABLE IF NOT EXISTS proyectos_itens (
  Cod_Ord         INT NOT NULL AUTO_INCREMENT,                         -- 0 version
  Cod_Proyecto    INT           NOT NULL DEFAULT 0,                    -- 1
  TIPO            CHAR(1)       NOT NULL DEFAULT '0',                  -- 2 '1' DORVEL, '2' MARVO, '3' KORVENSTAL
  Orden_Produto   VARCHAR(20)   NOT NULL DEFAULT '',                   -- 3 ambiente code; empty = never listed
  AMBIENTE        VARCHAR(255)  NOT NULL DEFAULT '',                   -- 4
  LINEA           VARCHAR(255)  NOT NULL DEFAULT '',                   -- 5
  Cuerpo          VARCHAR(500)  NOT NULL DEFAULT '',                   -- 6
  Puerta          VARCHAR(500)  NOT NULL DEFAULT '',                   -- 7
  Complemento     VARCHAR(500)  NOT NULL DEFAULT '',                   -- 8
  Tirador         VARCHAR(500)  NOT NULL DEFAULT '',                   -- 9
  Accesorios      TEXT          NOT NULL DEFAULT '',                   -- 10
  Obs             TEXT          NOT NULL DEFAULT '',                   -- 11
  Plazo_entrega   VARCHAR(20)   NOT NULL DEFAULT '',                   -- 12 days
  CANT            DECIMAL(18,2) NOT NULL DEFAULT 0,                    -- 13
  Precio_Unit     DECIMAL(18,2) NOT NULL DEFAULT 0,                    -- 14
  Valor_total     DECIMAL(18,2) NOT NULL DEFAULT 0,                    -- 15
  Cod_Iten        INT           NOT NULL DEFAULT 0,                    -- 16 ambiente number in the project
  Fecha_Registro  DATETIME      NULL DEFAULT NULL,                     -- 17
  Usuario         VARCHAR(60)   NOT NULL DEFAULT '',                   -- 18
  Reservado_19    VARCHAR(255)  NOT NULL DEFAULT '',                   -- 19 not used
  Habilitado      CHAR(1)       NOT NULL DEFAULT '0',                  -- 20 '0' included, '1' excluded
  Total_XML       DECIMAL(18,2) NOT NULL DEFAULT 0,                    -- 21 total of the latest XML import
  Descuento       INT           NOT NULL DEFAULT 0,                    -- 22 percent
  Reservado_23    VARCHAR(255)  NOT NULL DEFAULT '',                   -- 23 written empty
  -- addressed by name only
  Estado_Conf     CHAR(1)       NOT NULL DEFAULT '0',
  PRIMARY KEY (Cod_Ord),
  KEY idx_itens_proyecto (Cod_Proyecto, Cod_Iten),
  KEY idx_itens_orden (Cod_Proyecto, Orden_Produto)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Supplier items booked for an ambiente.
CREATE TABLE IF NOT EXISTS proyectos_reservas (
  Cod_Mov        INT NOT NULL AUTO_INCREMENT,                          -- 0
  Produto        VARCHAR(255)  NOT NULL DEFAULT '',                    -- 1
  Cantidad       DECIMAL(18,2) NOT NULL DEFAULT 0,                     -- 2
  Precio         DECIMAL(18,2) NOT NULL DEFAULT 0,                     -- 3
  Total          DECIMAL(18,2) NOT NULL DEFAULT 0,                     -- 4
  Cod_proyecto   INT           NOT NULL DEFAULT 0,                     -- 5
  Cod_Proveedor  VARCHAR(20)   NOT NULL DEFAULT '0',                   -- 6
  Cod_Ambiente   INT           NOT NULL DEFAULT 0,                     -- 7 Cod_Iten of the ambiente
  Reservado_8    VARCHAR(255)  NOT NULL DEFAULT '',                    -- 8 not used
  Usuario        VARCHAR(60)   NOT NULL DEFAULT '',                    -- 9
  Reservado_10   VARCHAR(255)  NOT NULL DEFAULT '',                    -- 10 not used
  Proveedor      VARCHAR(255)  NOT NULL DEFAULT '',                    -- 11
  Comisiona      CHAR(1)       NOT NULL DEFAULT '0',                   -- 12
  PRIMARY KEY (Cod_Mov),
  KEY idx_reservas_ambiente (Cod_proyecto, Cod_Ambiente)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Instalment plans: one row per plan column; the highest `Cod_Forma_pago` of a
-- project is its current plan. The project number is at position 1 and the
-- plan number at position 2 (the order in which the plan save writes them).
CREATE TABLE IF NOT EXISTS proyectos_forma_pago (
  Cod_Mov             INT NOT NULL AUTO_INCREMENT,                     -- 0
  Cod_Proyecto        INT           NOT NULL DEFAULT 0,                -- 1
  Cod_Forma_pago      INT           NOT NULL DEFAULT 0,                -- 2
  Porcentaje_Entrada  DECIMAL(18,2) NOT NULL DEFAULT 0,                -- 3
  Cantidad_Cuotas     INT           NOT NULL DEFAULT 0,                -- 4
  Fecha_Plan          DATE          NULL DEFAULT NULL,                 -- 5
  Columna             INT           NOT NULL DEFAULT 0,                -- 6 0 = ENTRADA when there is one
  Porcentaje          VARCHAR(20)   NOT NULL DEFAULT '',               -- 7 share as shown, with "%"
  Valor               DECIMAL(18,2) NOT NULL DEFAULT 0,                -- 8
  Vencimiento         DATE          NULL DEFAULT NULL,                 -- 9
  Fecha_Registro      DATETIME      NULL DEFAULT NULL,                 -- 10
  Usuario             VARCHAR(60)   NOT NULL DEFAULT '',               -- 11
  PRIMARY KEY (Cod_Mov),
  KEY idx_forma_pago_proyecto (Cod_Proyecto, Cod_Forma_pago)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Items of the imported PROMOB files; attribute texts are stored as read.
CREATE TABLE IF NOT EXISTS lista_produtos_xml (
  Cod             INT NOT NULL AUTO_INCREMENT,                         -- 0
  Cod_Ambiente    INT           NOT NULL DEFAULT 0,                    -- 1
  Cod_Proyecto    INT           NOT NULL DEFAULT 0,                    -- 2
  Cod_Modif_Iten  VARCHAR(20)   NOT NULL DEFAULT '0',                  -- 3 never written
  Cod_Ord_xml     INT           NOT NULL DEFAULT 0,                    -- 4 upload number
  GRUPO           VARCHAR(255)  NOT NULL DEFAULT '',                   -- 5
  FAMILIA         VARCHAR(255)  NOT NULL DEFAULT '',                   -- 6
  REFERENCIA      VARCHAR(255)  NOT NULL DEFAULT '',                   -- 7
  CANTIDAD        VARCHAR(60)   NOT NULL DEFAULT '',                   -- 8
  DESCRIPCION     VARCHAR(500)  NOT NULL DEFAULT '',                   -- 9
  Depth           VARCHAR(60)   NOT NULL DEFAULT '',                   -- 10
  Height          VARCHAR(60)   NOT NULL DEFAULT '',                   -- 11
  Width           VARCHAR(60)   NOT NULL DEFAULT '',                   -- 12
  PRECIO          DECIMAL(18,4) NOT NULL DEFAULT 0,                    -- 13 unit price as read from the file
  USUARIO         VARCHAR(60)   NOT NULL DEFAULT '',                   -- 14
  Fecha_Registro  DATETIME      NULL DEFAULT NULL,                     -- 15
  PRIMARY KEY (Cod),
  KEY idx_xml_upload (Cod_Proyecto, Cod_Ambiente, Cod_Ord_xml)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- One row per enabled ambiente of each contract print run.
CREATE TABLE IF NOT EXISTS auditoria_control_impresion_contratos (
  Cod_Mov          INT NOT NULL AUTO_INCREMENT,                        -- 0
  cod_imp          INT          NOT NULL DEFAULT 0,                    -- 1 print number of the run
  Usuario          VARCHAR(60)  NOT NULL DEFAULT '',                   -- 2
  Fecha_Contrato   DATE         NULL DEFAULT NULL,                     -- 3
  Fecha_Impresion  DATETIME     NULL DEFAULT NULL,                     -- 4
  Cod_Proyecto     INT          NOT NULL DEFAULT 0,                    -- 5
  Cod_Iten         INT          NOT NULL DEFAULT 0,                    -- 6
  Cod_Ord          INT          NOT NULL DEFAULT 0,                    -- 7
  Tipo_Impresion   CHAR(1)      NOT NULL DEFAULT '0',                  -- 8 '0' front page, '1' clauses, '2' both
  PRIMARY KEY (Cod_Mov),
  KEY idx_auditoria_proyecto (Cod_Proyecto, cod_imp)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- ---------------------------------------------------------------------------
-- Purchase orders
-- ---------------------------------------------------------------------------

CREATE TABLE IF NOT EXISTS orden_compra (
  Cod_Mov_Orden     INT NOT NULL AUTO_INCREMENT,                       -- 0
  Sucursal          VARCHAR(60)   NOT NULL DEFAULT '',                 -- 1
  Fecha_Orden       DATE          NULL DEFAULT NULL,                   -- 2
  Cod_Provedor      VARCHAR(20)   NOT NULL DEFAULT '0',                -- 3
  Proveedor         VARCHAR(255)  NOT NULL DEFAULT '',                 -- 4
  Obs               TEXT          NOT NULL DEFAULT '',                 -- 5
  Telefone          VARCHAR(60)   NOT NULL DEFAULT '',                 -- 6
  Fecha_Factura     DATE          NULL DEFAULT NULL,                   -- 7
  Nro_Factura       VARCHAR(60)   NOT NULL DEFAULT '',                 -- 8
  Estado            CHAR(1)       NOT NULL DEFAULT '0',                -- 9 '0' pending, '1' finished
  USUARIO           VARCHAR(60)   NOT NULL DEFAULT '',                 -- 10
  Lanz_Gasto        INT           NOT NULL DEFAULT 0,                  -- 11
  Valor_Abastecido  DECIMAL(18,2) NOT NULL DEFAULT 0,                  -- 12
  Cod_Responsable   VARCHAR(20)   NOT NULL DEFAULT '0',                -- 13
  Responsable       VARCHAR(255)  NOT NULL DEFAULT '',                 -- 14
  PRIMARY KEY (Cod_Mov_Orden),
  KEY idx_orden_compra_sucursal (Sucursal, Estado),
  KEY idx_orden_compra_lanz (Lanz_Gasto)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE IF NOT EXISTS orden_compra_itens (
  Cod_Mov       INT NOT NULL AUTO_INCREMENT,                           -- 0
  Cod_Orden     INT           NOT NULL DEFAULT 0,                      -- 1
  Cod_Produto   VARCHAR(20)   NOT NULL DEFAULT '',                     -- 2 empty for a product typed freely
  Produto       VARCHAR(255)  NOT NULL DEFAULT '',                     -- 3
  Cantidad      DECIMAL(18,2) NOT NULL DEFAULT 0,                      -- 4
  Precio        DECIMAL(18,2) NOT NULL DEFAULT 0,                      -- 5
  Total         DECIMAL(18,2) NOT NULL DEFAULT 0,                      -- 6
  Cod_proyecto  VARCHAR(20)   NOT NULL DEFAULT '',                     -- 7 empty when bought for no project
  Proyecto      VARCHAR(255)  NOT NULL DEFAULT '',                     -- 8
  Cod_Cliente   VARCHAR(20)   NOT NULL DEFAULT '',                     -- 9
  Cliente       VARCHAR(255)  NOT NULL DEFAULT '',                     -- 10
  PRIMARY KEY (Cod_Mov),
  KEY idx_orden_itens_orden (Cod_Orden, Cod_proyecto),
  KEY idx_orden_itens_produto (Cod_Produto)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- ---------------------------------------------------------------------------
-- Travel allowances and fuel vouchers
-- ---------------------------------------------------------------------------

CREATE TABLE IF NOT EXISTS control_viaticos (
  Cod_Mov_Viatico  INT NOT NULL AUTO_INCREMENT,                        -- 0 allowance number
  Sucursal         VARCHAR(60)   NOT NULL DEFAULT '',                  -- 1
  Fecha_Viatico    DATETIME      NULL DEFAULT NULL,                    -- 2
  Cod_Caja         VARCHAR(20)   NOT NULL DEFAULT '0',                 -- 3 source box
  CAJA             VARCHAR(255)  NOT NULL DEFAULT '',                  -- 4
  VALOR            DECIMAL(18,2) NOT NULL DEFAULT 0,                   -- 5
  MONEDA           VARCHAR(5)    NOT NULL DEFAULT '',                  -- 6
  OBS              TEXT          NOT NULL DEFAULT '',                  -- 7 motive
  Fecha_Cierre     DATETIME      NULL DEFAULT NULL,                    -- 8
  Reservado_9      VARCHAR(255)  NOT NULL DEFAULT '',                  -- 9 not used
  ESTADO           CHAR(1)       NOT NULL DEFAULT '0',                 -- 10 '0' pending, '1' finished
  USUARIO          VARCHAR(60)   NOT NULL DEFAULT '',                  -- 11
  Cod_Responsable  VARCHAR(20)   NOT NULL DEFAULT '0',                 -- 12
  RESPONSABLE      VARCHAR(255)  NOT NULL DEFAULT '',                  -- 13
  Lanz_Caja        INT           NOT NULL DEFAULT 0,                   -- 14 funding transfer
  Usuario_Cierre   VARCHAR(60)   NOT NULL DEFAULT '',                  -- 15
  PRIMARY KEY (Cod_Mov_Viatico),
  KEY idx_viaticos_sucursal (Sucursal, ESTADO)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE IF NOT EXISTS control_vale_combustibles (
  Cod_Vale          INT NOT NULL AUTO_INCREMENT,                       -- 0
  Fecha_Vale        DATE          NULL DEFAULT NULL,                   -- 1
  Cod_Vehiculo      VARCHAR(20)   NOT NULL DEFAULT '0',                -- 2
  Vehiculo          VARCHAR(255)  NOT NULL DEFAULT '',                 -- 3
  Chapa             VARCHAR(20)   NOT NULL DEFAULT '',                 -- 4
  Valor_Vale        DECIMAL(18,2) NOT NULL DEFAULT 0,                  -- 5
  Kilometrage       VARCHAR(30)   NOT NULL DEFAULT '',                 -- 6
  Combustible       VARCHAR(60)   NOT NULL DEFAULT '',                 -- 7
  Cod_Funcionario   VARCHAR(20)   NOT NULL DEFAULT '0',                -- 8 driver
  Funcionario       VARCHAR(255)  NOT NULL DEFAULT '',                 -- 9
  Cod_Surtidor      VARCHAR(20)   NOT NULL DEFAULT '0',                -- 10 service station (supplier)
  Surtidor          VARCHAR(255)  NOT NULL DEFAULT '',                 -- 11
  Fecha_Abastecido  DATE          NULL DEFAULT NULL,                   -- 12
  Nota_Legal        VARCHAR(60)   NOT NULL DEFAULT '',                 -- 13
  Valor_Abastecido  DECIMAL(18,2) NOT NULL DEFAULT 0,                  -- 14
  Litros            DECIMAL(18,2) NOT NULL DEFAULT 0,                  -- 15
  Precio_Litro      DECIMAL(18,2) NOT NULL DEFAULT 0,                  -- 16
  Estado            CHAR(1)       NOT NULL DEFAULT '0',                -- 17 '0' pending, '1' finished
  Usuario           VARCHAR(60)   NOT NULL DEFAULT '',                 -- 18
  Sucursal          VARCHAR(60)   NOT NULL DEFAULT '',                 -- 19
  Lanz              INT           NOT NULL DEFAULT 0,                  -- 20 payable written at finalisation
  Cod_Tipo_Gasto    VARCHAR(20)   NOT NULL DEFAULT '0',                -- 21
  Cod_Cliente       VARCHAR(20)   NOT NULL DEFAULT '0',                -- 22
  Cliente           VARCHAR(255)  NOT NULL DEFAULT '',                 -- 23
  Cod_Proyecto      VARCHAR(20)   NOT NULL DEFAULT '0',                -- 24
  Proyecto          VARCHAR(255)  NOT NULL DEFAULT '',                 -- 25
  PRIMARY KEY (Cod_Vale),
  KEY idx_vales_sucursal (Sucursal, Estado)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- ---------------------------------------------------------------------------
-- Human resources
-- ---------------------------------------------------------------------------

-- Employees. Flags are '0' / '1'; `Habilitado` '1' enabled, '2' disabled,
-- '3' hidden from every list.
CREATE TABLE IF NOT EXISTS Funcionarios (
  Cod_Funcionario    INT NOT NULL AUTO_INCREMENT,                      -- 0
  Nombre             VARCHAR(255)  NOT NULL DEFAULT '',                -- 1
  Fecha_Nascimiento  DATE          NULL DEFAULT NULL,                  -- 2
  Fecha_Entrada      DATE          NULL DEFAULT NULL,                  -- 3
  Fecha_Salida       DATE          NULL DEFAULT NULL,                  -- 4
  Sueldo             DECIMAL(18,2) NOT NULL DEFAULT 0,                 -- 5
  Vendedor           CHAR(1)       NOT NULL DEFAULT '0',               -- 6
  Montador           CHAR(1)       NOT NULL DEFAULT '0',               -- 7
  Cargo              VARCHAR(100)  NOT NULL DEFAULT '',                -- 8
  Mes_Sueldo         INT           NOT NULL DEFAULT 0,                 -- 9 month of the last generated salary
  Telefono           VARCHAR(60)   NOT NULL DEFAULT '',                -- 10
  Sucursal           VARCHAR(60)   NOT NULL DEFAULT '',                -- 11
  Ci_Ruc             VARCHAR(30)   NOT NULL DEFAULT '',                -- 12
  Moneda             VARCHAR(5)    NOT NULL DEFAULT '',                -- 13
  Periodo            VARCHAR(60)   NOT NULL DEFAULT '',                -- 14 not written by the system
  Habilitado         CHAR(1)       NOT NULL DEFAULT '0',               -- 15
  Departamento       VARCHAR(30)   NOT NULL DEFAULT '',                -- 16
  Hierarquia         CHAR(1)       NOT NULL DEFAULT '',                -- 17 'A' .. 'D'
  Proyectista        CHAR(1)       NOT NULL DEFAULT '0',               -- 18
  Gerencia           CHAR(1)       NOT NULL DEFAULT '0',               -- 19
  Financiero         CHAR(1)       NOT NULL DEFAULT '0',               -- 20
  Obs                TEXT          NOT NULL DEFAULT '',                -- 21
  Comercial          CHAR(1)       NOT NULL DEFAULT '0',               -- 22
  Hora_Extra         CHAR(1)       NOT NULL DEFAULT '0',               -- 23
  -- addressed by name only
  Noc                CHAR(1)       NOT NULL DEFAULT '0',
  PRIMARY KEY (Cod_Funcionario),
  KEY idx_funcionarios_nombre (Nombre),
  KEY idx_funcionarios_habilitado (Habilitado, Sucursal)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Types of employee-account entries (filled from outside). `Debito_Credito`
-- 0 = credit, any other number = debit.
CREATE TABLE IF NOT EXISTS rrhh_Servicios (
  Cod_Servicios   INT NOT NULL AUTO_INCREMENT,                         -- 0
  Descripcion     VARCHAR(255) NOT NULL DEFAULT '',                    -- 1
  Debito_Credito  INT          NOT NULL DEFAULT 0,                     -- 2
  Cod_Tipo_Gasto  VARCHAR(20)  NOT NULL DEFAULT '0',                   -- 3
  PRIMARY KEY (Cod_Servicios),
  KEY idx_rrhh_servicios_descripcion (Descripcion)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- ---------------------------------------------------------------------------
-- Document number counters
-- ---------------------------------------------------------------------------

-- One row per kind of document number ('Lanz', 'Lanz_Caja', 'Lanz_rh',
-- project, order, allowance, user numbers ...). A writer takes the number
-- inside its transaction as the greater of `ultimo` + 1 and the highest
-- number in use + 1, and stores it back here in the same transaction; the
-- update of this row serialises concurrent writers.
CREATE TABLE IF NOT EXISTS numeradores (
  nombre  VARCHAR(40) NOT NULL,
  ultimo  BIGINT      NOT NULL DEFAULT 0,
  PRIMARY KEY (nombre)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Write marks: every transaction of the program that writes stores one row here, keyed by a
-- token the station drew for it, in the same transaction. When the answer to its COMMIT is
-- lost, the station reads the mark on a new connection and knows whether the write was
-- stored, without sending it again. The program deletes marks older than 30 days.
CREATE TABLE IF NOT EXISTS marcas_escritura (
  marca  CHAR(32)  NOT NULL,
  hora   DATETIME  NULL DEFAULT CURRENT_TIMESTAMP,
  PRIMARY KEY (marca),
  KEY idx_marcas_escritura_hora (hora)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- A new database has its tables: db/reference.sql finishes it (`estructura` above). A
-- database that had tables waits for db/adopt-existing.sql.
INSERT INTO estructura (Nivel) SELECT 0 FROM DUAL WHERE @marvo_base_nueva
  ON DUPLICATE KEY UPDATE Nivel = Nivel;
