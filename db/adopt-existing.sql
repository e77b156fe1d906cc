-- Brings the tables of an existing database (the one the company's earlier program
-- filled over the years, with the same tables, from whatever server and engine it ran on)
-- to the definitions of db/schema.sql, keeping every row and every row's recorded time
-- (`hora_registro`). Load it after db/schema.sql, which only adds the tables the database
-- lacks (`numeradores` among them) and leaves the existing ones as they are, and before
-- db/reference.sql.
--
-- First, for every table, before any statement that copies it, and in a session mode that
-- lets the old values be read and mended (the earlier server's zero dates):
--   - the table becomes InnoDB and takes the character set and collation of the schema
--     (utf8mb4, utf8mb4_general_ci): a latin1 text, whose bytes are the Windows code page
--     of the earlier server, keeps every accent and ñ;
--   - a date column the old server kept NOT NULL, or with a default of zeros, accepts NULL
--     and loses that default; a date of zeros ('0000-00-00', or a zero month or day)
--     becomes NULL, "no date" (in a column kept by the server, the time of the move);
--   - no repair rewrites a column the server keeps "on update": it keeps its value.
-- Then, in strict mode, for each table:
--   1. a column the table lacks is added at its place, holding its default;
--   2. a NULL in a column the program reads as never NULL (texts, codes, flags,
--      amounts: the NOT NULL columns of db/schema.sql) becomes that column's default
--      ('', '0', 0), so that sums, state tests and comparisons count the row;
--   3. every column takes its type (`Usuarios.Password` wide enough for the hash that
--      replaces a clear-text password at its user's first login, `Usuario_Permisos.Permisos`
--      a number), and the table gets the keys the program relies on, the unique ones
--      included: one user per login name (`Usuarios.Usuario`) and one project per number
--      (`proyectos.Cod_Proyecto`).
-- A value that does not fit its column's new type, or a login name or project number
-- held twice, stops the load with the server's error at that table: mend those rows and
-- load the file again. Loading it again changes nothing that is done already. Its first
-- change marks the database as being moved (`estructura` without its row), its last
-- statement that its tables are done; only db/reference.sql, loaded after it, marks the
-- move finished: the login refuses the database until then.
--
-- Kept in step with db/schema.sql: the install test compares the tables it leaves with
-- those of a new database, column by column and key by key.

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

-- The repairs that come before any copy of a table.
SET SESSION sql_mode = 'NO_ENGINE_SUBSTITUTION';
ALTER DATABASE CHARACTER SET utf8mb4 COLLATE utf8mb4_general_ci;

-- The checks and the record of writes of a company's server (db/roles.sql, the triggers of
-- 'marvo_cuentas') go while the database is moved, no station at work: the record does not
-- record the move's repairs row by row over the whole ledger, and a copy of a company's
-- database moved on a server without its accounts meets no trigger whose account is not
-- there. On a company's server db/roles.sql, loaded again before db/reference.sql finishes
-- the move, makes them again.
DELIMITER ;;
BEGIN NOT ATOMIC
  FOR t IN (SELECT TRIGGER_NAME FROM information_schema.TRIGGERS
             WHERE TRIGGER_SCHEMA = DATABASE() AND DEFINER = 'marvo_cuentas@localhost') DO
    EXECUTE IMMEDIATE CONCAT('DROP TRIGGER IF EXISTS `', t.TRIGGER_NAME, '`');
  END FOR;
END;;
DELIMITER ;

-- From here on the database is being moved: the login refuses it until db/reference.sql,
-- loaded after this file has run to its end, records the end of the move.
DELETE FROM estructura;

-- The box balances' triggers (db/schema.sql) wait for the end: the repairs below rewrite the
-- ledger's rows, whose balances are then counted once.
DROP TRIGGER IF EXISTS movimientos_saldo_alta;
DROP TRIGGER IF EXISTS movimientos_saldo_cambio;
DROP TRIGGER IF EXISTS movimientos_saldo_baja;

-- A TIMESTAMP of the earlier server becomes a DATETIME holding the time as the dump wrote
-- it: the dump holds the earlier server's wall clock (made with --skip-tz-utc) and was
-- loaded in a session at UTC (README), so this session reads it back at UTC, an offset
-- that no summer time moves.
SET SESSION time_zone = '+00:00';

DELIMITER ;;
BEGIN NOT ATOMIC
  DECLARE fin INT DEFAULT 0;
  DECLARE tabla VARCHAR(64);
  DECLARE cambios TEXT;
  DECLARE columna VARCHAR(64);
  DECLARE conservar TEXT;
  DECLARE filas BIGINT;
  DECLARE tablas CURSOR FOR
    SELECT TABLE_NAME FROM information_schema.TABLES
     WHERE TABLE_SCHEMA = DATABASE() AND TABLE_TYPE = 'BASE TABLE' ORDER BY TABLE_NAME;
  DECLARE fechas CURSOR FOR
    SELECT COLUMN_NAME FROM information_schema.COLUMNS
     WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME = tabla
       AND DATA_TYPE IN ('date', 'datetime', 'timestamp')
     ORDER BY ORDINAL_POSITION;
  DECLARE CONTINUE HANDLER FOR NOT FOUND SET fin = 1;

  OPEN tablas;
  cada_tabla: LOOP
    SET fin = 0;
    FETCH tablas INTO tabla;
    IF fin THEN LEAVE cada_tabla; END IF;

    -- Where the move is: the table and its rows.
    EXECUTE IMMEDIATE CONCAT('SELECT COUNT(*) INTO @marvo_filas FROM `', tabla, '`');
    SET filas = @marvo_filas;
    SELECT CONCAT('db/adopt-existing.sql: table ', tabla, ', ', filas, ' rows: engine, character set and dates')
      AS `the move`;

    -- One copy of the table: engine, character set, and the date columns that must
    -- accept NULL: a TIMESTAMP (which becomes a DATETIME and leaves the server's "on
    -- update" until the table takes its definition below), a NOT NULL date (whatever its
    -- default: a date of zeros becomes no date, never the day of the move), and any date
    -- whose default is zeros.
    SELECT CONCAT_WS(', ',
             IF(t.ENGINE <> 'InnoDB', 'ENGINE=InnoDB', NULL),
             (SELECT GROUP_CONCAT(CONCAT('MODIFY COLUMN `', c.COLUMN_NAME, '` ',
                                         REPLACE(c.COLUMN_TYPE, 'timestamp', 'datetime'), ' NULL DEFAULT NULL')
                                  ORDER BY c.ORDINAL_POSITION SEPARATOR ', ')
                FROM information_schema.COLUMNS c
               WHERE c.TABLE_SCHEMA = t.TABLE_SCHEMA AND c.TABLE_NAME = t.TABLE_NAME
                 AND c.DATA_TYPE IN ('date', 'datetime', 'timestamp')
                 AND (c.DATA_TYPE = 'timestamp' OR c.IS_NULLABLE = 'NO'
                      OR c.COLUMN_DEFAULT LIKE '%0000-00-00%')),
             IF(t.TABLE_COLLATION <> 'utf8mb4_general_ci'
                  OR EXISTS (SELECT 1 FROM information_schema.COLUMNS c
                              WHERE c.TABLE_SCHEMA = t.TABLE_SCHEMA AND c.TABLE_NAME = t.TABLE_NAME
                                AND c.CHARACTER_SET_NAME <> 'utf8mb4'),
                'CONVERT TO CHARACTER SET utf8mb4 COLLATE utf8mb4_general_ci', NULL))
      INTO cambios
      FROM information_schema.TABLES t
     WHERE t.TABLE_SCHEMA = DATABASE() AND t.TABLE_NAME = tabla;
    IF cambios <> '' THEN
      EXECUTE IMMEDIATE CONCAT('ALTER TABLE `', tabla, '` ', cambios);
    END IF;

    -- Dates of zeros become NULL, each column in its own statement and only in the rows
    -- that hold one; the columns the server keeps "on update" are set to themselves, so
    -- that they keep their value.
    OPEN fechas;
    cada_fecha: LOOP
      SET fin = 0;
      FETCH fechas INTO columna;
      IF fin THEN LEAVE cada_fecha; END IF;
      SELECT GROUP_CONCAT(CONCAT(', `', COLUMN_NAME, '` = `', COLUMN_NAME, '`') SEPARATOR '')
        INTO conservar
        FROM information_schema.COLUMNS
       WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME = tabla AND COLUMN_NAME <> columna
         AND EXTRA LIKE '%on update%';
      EXECUTE IMMEDIATE CONCAT('UPDATE `', tabla, '` SET `', columna, '` = NULL', COALESCE(conservar, ''),
                               ' WHERE YEAR(`', columna, '`) = 0 OR MONTH(`', columna, '`) = 0',
                               ' OR DAYOFMONTH(`', columna, '`) = 0');
    END LOOP;
    CLOSE fechas;
  END LOOP;
  CLOSE tablas;
END;;
DELIMITER ;

-- The tables, one by one.
-- Each statement below changes only what differs from db/schema.sql (the engine and the
-- character set are the first part's): on a database already moved it writes no row and
-- copies no table, so that bringing a running cluster to a new version of the program sends
-- no row to the other nodes and rebuilds no table on them. `version` and `Sucursal` need
-- nothing more than the first part.
SET SESSION sql_mode = 'STRICT_ALL_TABLES,ERROR_FOR_DIVISION_BY_ZERO,NO_ZERO_DATE,NO_ZERO_IN_DATE,NO_ENGINE_SUBSTITUTION';

-- Usuarios
SELECT CONCAT('db/adopt-existing.sql: table Usuarios, ', (SELECT COUNT(*) FROM Usuarios), ' rows: columns, types and keys')
  AS `the move`;
ALTER TABLE Usuarios
  ADD COLUMN IF NOT EXISTS Usuario VARCHAR(60) NOT NULL DEFAULT '' AFTER Cod_Usuario,
  ADD COLUMN IF NOT EXISTS Sucursal VARCHAR(60) NOT NULL DEFAULT '' AFTER Usuario,
  ADD COLUMN IF NOT EXISTS Password VARCHAR(255) CHARACTER SET utf8mb4 COLLATE utf8mb4_bin NOT NULL DEFAULT '' AFTER Sucursal,
  ADD COLUMN IF NOT EXISTS Estado CHAR(1) NOT NULL DEFAULT '0' AFTER Password,
  ADD COLUMN IF NOT EXISTS Cod_Funcionario VARCHAR(20) NULL DEFAULT NULL AFTER Estado,
  ADD COLUMN IF NOT EXISTS Online DATETIME NULL DEFAULT NULL AFTER Cod_Funcionario;
UPDATE Usuarios SET
  Usuario = COALESCE(Usuario, ''),
  Sucursal = COALESCE(Sucursal, ''),
  Password = COALESCE(Password, ''),
  Estado = COALESCE(Estado, '0');
ALTER TABLE Usuarios
  MODIFY COLUMN Usuario VARCHAR(60) NOT NULL DEFAULT '',
  MODIFY COLUMN Sucursal VARCHAR(60) NOT NULL DEFAULT '',
  MODIFY COLUMN Password VARCHAR(255) CHARACTER SET utf8mb4 COLLATE utf8mb4_bin NOT NULL DEFAULT '',
  MODIFY COLUMN Estado CHAR(1) NOT NULL DEFAULT '0',
  MODIFY COLUMN Cod_Funcionario VARCHAR(20) NULL DEFAULT NULL,
  MODIFY COLUMN Online DATETIME NULL DEFAULT NULL,
  ADD UNIQUE KEY IF NOT EXISTS uq_usuarios_usuario (Usuario);

-- Usuario_Permisos
SELECT CONCAT('db/adopt-existing.sql: table Usuario_Permisos, ', (SELECT COUNT(*) FROM Usuario_Permisos), ' rows: columns, types and keys')
  AS `the move`;
ALTER TABLE Usuario_Permisos
  ADD COLUMN IF NOT EXISTS Cod_Usuario INT NOT NULL DEFAULT 0 AFTER Cod_Usuario_Permiso,
  ADD COLUMN IF NOT EXISTS Permisos INT NOT NULL DEFAULT 0 AFTER Cod_Usuario;
UPDATE Usuario_Permisos SET
  Cod_Usuario = COALESCE(Cod_Usuario, 0),
  Permisos = COALESCE(Permisos, 0);
ALTER TABLE Usuario_Permisos
  MODIFY COLUMN Cod_Usuario INT NOT NULL DEFAULT 0,
  MODIFY COLUMN Permisos INT NOT NULL DEFAULT 0,
  ADD KEY IF NOT EXISTS idx_usuario_permisos_usuario (Cod_Usuario, Permisos),
  ADD KEY IF NOT EXISTS idx_usuario_permisos_permiso (Permisos);

-- menu
SELECT CONCAT('db/adopt-existing.sql: table menu, ', (SELECT COUNT(*) FROM menu), ' rows: columns, types and keys')
  AS `the move`;
ALTER TABLE menu
  ADD COLUMN IF NOT EXISTS Descripcion VARCHAR(255) NOT NULL DEFAULT '' AFTER Cod_Permiso,
  ADD COLUMN IF NOT EXISTS Autor VARCHAR(1) NOT NULL DEFAULT '' AFTER Descripcion,
  ADD COLUMN IF NOT EXISTS orden INT NOT NULL DEFAULT 0 AFTER Autor,
  ADD COLUMN IF NOT EXISTS Modulo VARCHAR(60) NOT NULL DEFAULT '' AFTER orden;
UPDATE menu SET
  Descripcion = COALESCE(Descripcion, ''),
  Autor = COALESCE(Autor, ''),
  orden = COALESCE(orden, 0),
  Modulo = COALESCE(Modulo, '');
ALTER TABLE menu
  MODIFY COLUMN Descripcion VARCHAR(255) NOT NULL DEFAULT '',
  MODIFY COLUMN Autor VARCHAR(1) NOT NULL DEFAULT '',
  MODIFY COLUMN orden INT NOT NULL DEFAULT 0,
  MODIFY COLUMN Modulo VARCHAR(60) NOT NULL DEFAULT '',
  ADD KEY IF NOT EXISTS idx_menu_orden (orden);

-- usuarios_permisos_cajas
SELECT CONCAT('db/adopt-existing.sql: table usuarios_permisos_cajas, ', (SELECT COUNT(*) FROM usuarios_permisos_cajas), ' rows: columns, types and keys')
  AS `the move`;
ALTER TABLE usuarios_permisos_cajas
  ADD COLUMN IF NOT EXISTS Cod_Caja VARCHAR(20) NOT NULL DEFAULT '0' AFTER Cod_Permiso_Caja,
  ADD COLUMN IF NOT EXISTS Cod_Usuario INT NOT NULL DEFAULT 0 AFTER Cod_Caja,
  ADD COLUMN IF NOT EXISTS Acceso VARCHAR(1) NOT NULL DEFAULT '' AFTER Cod_Usuario,
  ADD COLUMN IF NOT EXISTS Transferencia VARCHAR(1) NOT NULL DEFAULT '' AFTER Acceso;
UPDATE usuarios_permisos_cajas SET
  Cod_Caja = COALESCE(Cod_Caja, '0'),
  Cod_Usuario = COALESCE(Cod_Usuario, 0),
  Acceso = COALESCE(Acceso, ''),
  Transferencia = COALESCE(Transferencia, '');
ALTER TABLE usuarios_permisos_cajas
  MODIFY COLUMN Cod_Caja VARCHAR(20) NOT NULL DEFAULT '0',
  MODIFY COLUMN Cod_Usuario INT NOT NULL DEFAULT 0,
  MODIFY COLUMN Acceso VARCHAR(1) NOT NULL DEFAULT '',
  MODIFY COLUMN Transferencia VARCHAR(1) NOT NULL DEFAULT '',
  ADD KEY IF NOT EXISTS idx_permisos_cajas_usuario (Cod_Usuario, Cod_Caja);

-- Usuarios_Permisos_Depositos
SELECT CONCAT('db/adopt-existing.sql: table Usuarios_Permisos_Depositos, ', (SELECT COUNT(*) FROM Usuarios_Permisos_Depositos), ' rows: columns, types and keys')
  AS `the move`;
ALTER TABLE Usuarios_Permisos_Depositos
  ADD COLUMN IF NOT EXISTS Cod_Usuario INT NOT NULL DEFAULT 0 AFTER Cod_Permiso_Deposito,
  ADD COLUMN IF NOT EXISTS Cod_Deposito VARCHAR(20) NOT NULL DEFAULT '0' AFTER Cod_Usuario,
  ADD COLUMN IF NOT EXISTS Acceder VARCHAR(1) NOT NULL DEFAULT '' AFTER Cod_Deposito,
  ADD COLUMN IF NOT EXISTS Transferir VARCHAR(1) NOT NULL DEFAULT '' AFTER Acceder;
UPDATE Usuarios_Permisos_Depositos SET
  Cod_Usuario = COALESCE(Cod_Usuario, 0),
  Cod_Deposito = COALESCE(Cod_Deposito, '0'),
  Acceder = COALESCE(Acceder, ''),
  Transferir = COALESCE(Transferir, '');
ALTER TABLE Usuarios_Permisos_Depositos
  MODIFY COLUMN Cod_Usuario INT NOT NULL DEFAULT 0,
  MODIFY COLUMN Cod_Deposito VARCHAR(20) NOT NULL DEFAULT '0',
  MODIFY COLUMN Acceder VARCHAR(1) NOT NULL DEFAULT '',
  MODIFY COLUMN Transferir VARCHAR(1) NOT NULL DEFAULT '',
  ADD KEY IF NOT EXISTS idx_permisos_depositos_usuario (Cod_Usuario, Cod_Deposito);

-- Lembretes
SELECT CONCAT('db/adopt-existing.sql: table Lembretes, ', (SELECT COUNT(*) FROM Lembretes), ' rows: columns, types and keys')
  AS `the move`;
ALTER TABLE Lembretes
  ADD COLUMN IF NOT EXISTS Cod_Funcionario VARCHAR(20) NOT NULL DEFAULT '0' AFTER Cod_Lembrete,
  ADD COLUMN IF NOT EXISTS Estado CHAR(1) NOT NULL DEFAULT '0' AFTER Cod_Funcionario,
  ADD COLUMN IF NOT EXISTS Titulo VARCHAR(255) NOT NULL DEFAULT '' AFTER Estado,
  ADD COLUMN IF NOT EXISTS Texto TEXT NOT NULL DEFAULT '' AFTER Titulo,
  ADD COLUMN IF NOT EXISTS Cod_Usuario INT NULL DEFAULT NULL AFTER Texto;
UPDATE Lembretes SET
  Cod_Funcionario = COALESCE(Cod_Funcionario, '0'),
  Estado = COALESCE(Estado, '0'),
  Titulo = COALESCE(Titulo, ''),
  Texto = COALESCE(Texto, '');
ALTER TABLE Lembretes
  MODIFY COLUMN Cod_Funcionario VARCHAR(20) NOT NULL DEFAULT '0',
  MODIFY COLUMN Estado CHAR(1) NOT NULL DEFAULT '0',
  MODIFY COLUMN Titulo VARCHAR(255) NOT NULL DEFAULT '',
  MODIFY COLUMN Texto TEXT NOT NULL DEFAULT '',
  ADD KEY IF NOT EXISTS idx_lembretes_funcionario (Cod_Funcionario, Estado),
  ADD KEY IF NOT EXISTS idx_lembretes_usuario (Cod_Usuario, Estado);

-- Mensages
SELECT CONCAT('db/adopt-existing.sql: table Mensages, ', (SELECT COUNT(*) FROM Mensages), ' rows: columns, types and keys')
  AS `the move`;
ALTER TABLE Mensages
  ADD COLUMN IF NOT EXISTS Fecha_Envio DATETIME NULL DEFAULT NULL AFTER Cod_Mensage,
  ADD COLUMN IF NOT EXISTS Emisor VARCHAR(60) NOT NULL DEFAULT '' AFTER Fecha_Envio,
  ADD COLUMN IF NOT EXISTS Receptor VARCHAR(60) NOT NULL DEFAULT '' AFTER Emisor,
  ADD COLUMN IF NOT EXISTS Mensage TEXT NOT NULL DEFAULT '' AFTER Receptor,
  ADD COLUMN IF NOT EXISTS Estado CHAR(1) NOT NULL DEFAULT '0' AFTER Mensage,
  ADD COLUMN IF NOT EXISTS Reservado_6 VARCHAR(255) NOT NULL DEFAULT '' AFTER Estado,
  ADD COLUMN IF NOT EXISTS Asunto VARCHAR(255) NOT NULL DEFAULT '' AFTER Reservado_6,
  ADD COLUMN IF NOT EXISTS Fecha_Lectura DATETIME NULL DEFAULT NULL AFTER Asunto;
UPDATE Mensages SET
  Emisor = COALESCE(Emisor, ''),
  Receptor = COALESCE(Receptor, ''),
  Mensage = COALESCE(Mensage, ''),
  Estado = COALESCE(Estado, '0'),
  Reservado_6 = COALESCE(Reservado_6, ''),
  Asunto = COALESCE(Asunto, '');
ALTER TABLE Mensages
  MODIFY COLUMN Fecha_Envio DATETIME NULL DEFAULT NULL,
  MODIFY COLUMN Emisor VARCHAR(60) NOT NULL DEFAULT '',
  MODIFY COLUMN Receptor VARCHAR(60) NOT NULL DEFAULT '',
  MODIFY COLUMN Mensage TEXT NOT NULL DEFAULT '',
  MODIFY COLUMN Estado CHAR(1) NOT NULL DEFAULT '0',
  MODIFY COLUMN Reservado_6 VARCHAR(255) NOT NULL DEFAULT '',
  MODIFY COLUMN Asunto VARCHAR(255) NOT NULL DEFAULT '',
  MODIFY COLUMN Fecha_Lectura DATETIME NULL DEFAULT NULL,
  ADD KEY IF NOT EXISTS idx_mensages_receptor (Receptor, Estado, Fecha_Envio, Emisor),
  ADD KEY IF NOT EXISTS idx_mensages_emisor (Emisor, Estado, Fecha_Envio);

-- Cambio
SELECT CONCAT('db/adopt-existing.sql: table Cambio, ', (SELECT COUNT(*) FROM Cambio), ' rows: columns, types and keys')
  AS `the move`;
ALTER TABLE Cambio
  ADD COLUMN IF NOT EXISTS Fecha DATE NULL DEFAULT NULL AFTER Cod_Cambio,
  ADD COLUMN IF NOT EXISTS USD_GS DECIMAL(18,2) NOT NULL DEFAULT 0 AFTER Fecha;
UPDATE Cambio SET
  USD_GS = COALESCE(USD_GS, 0);
ALTER TABLE Cambio
  MODIFY COLUMN Fecha DATE NULL DEFAULT NULL,
  MODIFY COLUMN USD_GS DECIMAL(18,2) NOT NULL DEFAULT 0,
  ADD KEY IF NOT EXISTS idx_cambio_fecha (Fecha);

-- Movimientos
SELECT CONCAT('db/adopt-existing.sql: table Movimientos, ', (SELECT COUNT(*) FROM Movimientos), ' rows: columns, types and keys')
  AS `the move`;
ALTER TABLE Movimientos
  ADD COLUMN IF NOT EXISTS Serie VARCHAR(10) NOT NULL DEFAULT '' AFTER Cod_Movimientos,
  ADD COLUMN IF NOT EXISTS Fecha DATE NULL DEFAULT NULL AFTER Serie,
  ADD COLUMN IF NOT EXISTS Venc DATE NULL DEFAULT NULL AFTER Fecha,
  ADD COLUMN IF NOT EXISTS Cod_Cliente VARCHAR(20) NOT NULL DEFAULT '0' AFTER Venc,
  ADD COLUMN IF NOT EXISTS Cliente VARCHAR(255) NOT NULL DEFAULT '' AFTER Cod_Cliente,
  ADD COLUMN IF NOT EXISTS Cod_Produto VARCHAR(20) NOT NULL DEFAULT '0' AFTER Cliente,
  ADD COLUMN IF NOT EXISTS Produto VARCHAR(255) NOT NULL DEFAULT '' AFTER Cod_Produto,
  ADD COLUMN IF NOT EXISTS Lanz INT NOT NULL DEFAULT 0 AFTER Produto,
  ADD COLUMN IF NOT EXISTS Factura_Legal VARCHAR(60) NOT NULL DEFAULT '' AFTER Lanz,
  ADD COLUMN IF NOT EXISTS Cantidad DECIMAL(18,2) NOT NULL DEFAULT 0 AFTER Factura_Legal,
  ADD COLUMN IF NOT EXISTS Precio_Unitario DECIMAL(18,2) NOT NULL DEFAULT 0 AFTER Cantidad,
  ADD COLUMN IF NOT EXISTS Valor DECIMAL(18,2) NOT NULL DEFAULT 0 AFTER Precio_Unitario,
  ADD COLUMN IF NOT EXISTS Recibo VARCHAR(60) NOT NULL DEFAULT '' AFTER Valor,
  ADD COLUMN IF NOT EXISTS Descuento_Valor DECIMAL(18,2) NOT NULL DEFAULT 0 AFTER Recibo,
  ADD COLUMN IF NOT EXISTS Usuario VARCHAR(60) NOT NULL DEFAULT '' AFTER Descuento_Valor,
  ADD COLUMN IF NOT EXISTS Sucursal VARCHAR(60) NOT NULL DEFAULT '' AFTER Usuario,
  ADD COLUMN IF NOT EXISTS Clase_Movimiento VARCHAR(20) NOT NULL DEFAULT '0' AFTER Sucursal,
  ADD COLUMN IF NOT EXISTS Cod_Cuenta VARCHAR(20) NOT NULL DEFAULT '0' AFTER Clase_Movimiento,
  ADD COLUMN IF NOT EXISTS Cuenta VARCHAR(255) NOT NULL DEFAULT '' AFTER Cod_Cuenta,
  ADD COLUMN IF NOT EXISTS Obs VARCHAR(1000) NOT NULL DEFAULT '' AFTER Cuenta,
  ADD COLUMN IF NOT EXISTS Reg_Status CHAR(1) NOT NULL DEFAULT '0' AFTER Obs,
  ADD COLUMN IF NOT EXISTS Reservado_22 VARCHAR(255) NOT NULL DEFAULT '' AFTER Reg_Status,
  ADD COLUMN IF NOT EXISTS Reservado_23 VARCHAR(255) NOT NULL DEFAULT '' AFTER Reservado_22,
  ADD COLUMN IF NOT EXISTS Reservado_24 VARCHAR(255) NOT NULL DEFAULT '' AFTER Reservado_23,
  ADD COLUMN IF NOT EXISTS Confirmado_Pendiente CHAR(1) NOT NULL DEFAULT '0' AFTER Reservado_24,
  ADD COLUMN IF NOT EXISTS Ciudad VARCHAR(100) NOT NULL DEFAULT '' AFTER Confirmado_Pendiente,
  ADD COLUMN IF NOT EXISTS Cod_Vendedor VARCHAR(20) NOT NULL DEFAULT '0' AFTER Ciudad,
  ADD COLUMN IF NOT EXISTS Vendedor VARCHAR(255) NOT NULL DEFAULT '' AFTER Cod_Vendedor,
  ADD COLUMN IF NOT EXISTS Valor_Pago DECIMAL(18,2) NOT NULL DEFAULT 0 AFTER Vendedor,
  ADD COLUMN IF NOT EXISTS Cuenta_Entrada DECIMAL(18,2) NOT NULL DEFAULT 0 AFTER Valor_Pago,
  ADD COLUMN IF NOT EXISTS Cuenta_Salida DECIMAL(18,2) NOT NULL DEFAULT 0 AFTER Cuenta_Entrada,
  ADD COLUMN IF NOT EXISTS Valor_Exenta DECIMAL(18,2) NOT NULL DEFAULT 0 AFTER Cuenta_Salida,
  ADD COLUMN IF NOT EXISTS Valor_Iva_5 DECIMAL(18,2) NOT NULL DEFAULT 0 AFTER Valor_Exenta,
  ADD COLUMN IF NOT EXISTS Valor_Iva_10 DECIMAL(18,2) NOT NULL DEFAULT 0 AFTER Valor_Iva_5,
  ADD COLUMN IF NOT EXISTS Cod_Central_Costo VARCHAR(20) NOT NULL DEFAULT '0' AFTER Valor_Iva_10,
  ADD COLUMN IF NOT EXISTS Central_Costo VARCHAR(255) NOT NULL DEFAULT '' AFTER Cod_Central_Costo,
  ADD COLUMN IF NOT EXISTS Cod_Tipo_Gasto VARCHAR(20) NOT NULL DEFAULT '0' AFTER Central_Costo,
  ADD COLUMN IF NOT EXISTS Tipo_Gasto VARCHAR(255) NOT NULL DEFAULT '' AFTER Cod_Tipo_Gasto,
  ADD COLUMN IF NOT EXISTS Fecha_Cobro DATE NULL DEFAULT NULL AFTER Tipo_Gasto,
  ADD COLUMN IF NOT EXISTS Hora TIME NULL DEFAULT NULL AFTER Fecha_Cobro,
  ADD COLUMN IF NOT EXISTS Con_Factura CHAR(1) NOT NULL DEFAULT '0' AFTER Hora,
  ADD COLUMN IF NOT EXISTS Cod_Vehiculo VARCHAR(20) NOT NULL DEFAULT '0' AFTER Con_Factura,
  ADD COLUMN IF NOT EXISTS Vehiculo VARCHAR(255) NOT NULL DEFAULT '' AFTER Cod_Vehiculo,
  ADD COLUMN IF NOT EXISTS Moneda VARCHAR(5) NOT NULL DEFAULT '' AFTER Vehiculo,
  ADD COLUMN IF NOT EXISTS Credito_contado CHAR(1) NOT NULL DEFAULT '0' AFTER Moneda,
  ADD COLUMN IF NOT EXISTS Lanz_Caja INT NOT NULL DEFAULT 0 AFTER Credito_contado,
  ADD COLUMN IF NOT EXISTS Cod_Funcionario VARCHAR(20) NOT NULL DEFAULT '0' AFTER Lanz_Caja,
  ADD COLUMN IF NOT EXISTS Funcionario VARCHAR(255) NOT NULL DEFAULT '' AFTER Cod_Funcionario,
  ADD COLUMN IF NOT EXISTS Cod_Asiento_rh VARCHAR(20) NOT NULL DEFAULT '0' AFTER Funcionario,
  ADD COLUMN IF NOT EXISTS Asiento_rh VARCHAR(255) NOT NULL DEFAULT '' AFTER Cod_Asiento_rh,
  ADD COLUMN IF NOT EXISTS RH_Credito DECIMAL(18,2) NOT NULL DEFAULT 0 AFTER Asiento_rh,
  ADD COLUMN IF NOT EXISTS RH_Debito DECIMAL(18,2) NOT NULL DEFAULT 0 AFTER RH_Credito,
  ADD COLUMN IF NOT EXISTS Lanz_rh INT NOT NULL DEFAULT 0 AFTER RH_Debito,
  ADD COLUMN IF NOT EXISTS Debito_Credito_rh CHAR(1) NOT NULL DEFAULT '0' AFTER Lanz_rh,
  ADD COLUMN IF NOT EXISTS Reservado_55 VARCHAR(255) NOT NULL DEFAULT '' AFTER Debito_Credito_rh,
  ADD COLUMN IF NOT EXISTS Cambio DECIMAL(18,2) NOT NULL DEFAULT 0 AFTER Reservado_55,
  ADD COLUMN IF NOT EXISTS Cod_Proveedor VARCHAR(20) NOT NULL DEFAULT '0' AFTER Cambio,
  ADD COLUMN IF NOT EXISTS Proveedor VARCHAR(255) NOT NULL DEFAULT '' AFTER Cod_Proveedor,
  ADD COLUMN IF NOT EXISTS Doc_descuento VARCHAR(60) NOT NULL DEFAULT '' AFTER Proveedor,
  ADD COLUMN IF NOT EXISTS Reservado_60 VARCHAR(255) NOT NULL DEFAULT '' AFTER Doc_descuento,
  ADD COLUMN IF NOT EXISTS Cod_Chequera VARCHAR(20) NOT NULL DEFAULT '0' AFTER Reservado_60,
  ADD COLUMN IF NOT EXISTS N_chequera VARCHAR(30) NOT NULL DEFAULT '' AFTER Cod_Chequera,
  ADD COLUMN IF NOT EXISTS N_cheque VARCHAR(30) NOT NULL DEFAULT '' AFTER N_chequera,
  ADD COLUMN IF NOT EXISTS Cod_proyecto VARCHAR(20) NOT NULL DEFAULT '0' AFTER N_cheque,
  ADD COLUMN IF NOT EXISTS Proyecto VARCHAR(255) NOT NULL DEFAULT '' AFTER Cod_proyecto,
  ADD COLUMN IF NOT EXISTS Ruc VARCHAR(40) NOT NULL DEFAULT '' AFTER Proyecto,
  ADD COLUMN IF NOT EXISTS Valor_Iva_100 DECIMAL(18,2) NOT NULL DEFAULT 0 AFTER Ruc,
  ADD COLUMN IF NOT EXISTS Kilometrage VARCHAR(30) NOT NULL DEFAULT '' AFTER Valor_Iva_100,
  ADD COLUMN IF NOT EXISTS Pago_Cheque CHAR(1) NOT NULL DEFAULT '0' AFTER Kilometrage,
  ADD COLUMN IF NOT EXISTS Fobrix CHAR(1) NOT NULL DEFAULT '0' AFTER Pago_Cheque,
  ADD COLUMN IF NOT EXISTS Cod_Viatico VARCHAR(20) NOT NULL DEFAULT '0' AFTER Fobrix,
  ADD COLUMN IF NOT EXISTS hora_registro DATETIME NULL DEFAULT NULL AFTER Cod_Viatico,
  ADD COLUMN IF NOT EXISTS Fecha_Generado DATETIME NULL DEFAULT NULL AFTER hora_registro,
  ADD COLUMN IF NOT EXISTS Pago_Adelantado_Credito DECIMAL(18,2) NOT NULL DEFAULT 0 AFTER Fecha_Generado,
  ADD COLUMN IF NOT EXISTS Stock_Entrada DECIMAL(18,2) NOT NULL DEFAULT 0 AFTER Pago_Adelantado_Credito,
  ADD COLUMN IF NOT EXISTS Stock_Salida DECIMAL(18,2) NOT NULL DEFAULT 0 AFTER Stock_Entrada,
  ADD COLUMN IF NOT EXISTS Deposito VARCHAR(20) NOT NULL DEFAULT '0' AFTER Stock_Salida,
  ADD COLUMN IF NOT EXISTS Precio DECIMAL(18,2) NOT NULL DEFAULT 0 AFTER Deposito,
  ADD COLUMN IF NOT EXISTS Conmodato VARCHAR(60) NOT NULL DEFAULT '' AFTER Precio,
  ADD COLUMN IF NOT EXISTS Cod_Tecnico_2 VARCHAR(20) NOT NULL DEFAULT '0' AFTER Conmodato,
  ADD COLUMN IF NOT EXISTS Tipo_Serv VARCHAR(60) NOT NULL DEFAULT '' AFTER Cod_Tecnico_2,
  ADD COLUMN IF NOT EXISTS Internet_Venta_Servicio VARCHAR(60) NOT NULL DEFAULT '' AFTER Tipo_Serv;
UPDATE Movimientos SET
  Serie = COALESCE(Serie, ''),
  Cod_Cliente = COALESCE(Cod_Cliente, '0'),
  Cliente = COALESCE(Cliente, ''),
  Cod_Produto = COALESCE(Cod_Produto, '0'),
  Produto = COALESCE(Produto, ''),
  Lanz = COALESCE(Lanz, 0),
  Factura_Legal = COALESCE(Factura_Legal, ''),
  Cantidad = COALESCE(Cantidad, 0),
  Precio_Unitario = COALESCE(Precio_Unitario, 0),
  Valor = COALESCE(Valor, 0),
  Recibo = COALESCE(Recibo, ''),
  Descuento_Valor = COALESCE(Descuento_Valor, 0),
  Usuario = COALESCE(Usuario, ''),
  Sucursal = COALESCE(Sucursal, ''),
  Clase_Movimiento = COALESCE(Clase_Movimiento, '0'),
  Cod_Cuenta = COALESCE(Cod_Cuenta, '0'),
  Cuenta = COALESCE(Cuenta, ''),
  Obs = COALESCE(Obs, ''),
  Reg_Status = COALESCE(Reg_Status, '0'),
  Reservado_22 = COALESCE(Reservado_22, ''),
  Reservado_23 = COALESCE(Reservado_23, ''),
  Reservado_24 = COALESCE(Reservado_24, ''),
  Confirmado_Pendiente = COALESCE(Confirmado_Pendiente, '0'),
  Ciudad = COALESCE(Ciudad, ''),
  Cod_Vendedor = COALESCE(Cod_Vendedor, '0'),
  Vendedor = COALESCE(Vendedor, ''),
  Valor_Pago = COALESCE(Valor_Pago, 0),
  Cuenta_Entrada = COALESCE(Cuenta_Entrada, 0),
  Cuenta_Salida = COALESCE(Cuenta_Salida, 0),
  Valor_Exenta = COALESCE(Valor_Exenta, 0),
  Valor_Iva_5 = COALESCE(Valor_Iva_5, 0),
  Valor_Iva_10 = COALESCE(Valor_Iva_10, 0),
  Cod_Central_Costo = COALESCE(Cod_Central_Costo, '0'),
  Central_Costo = COALESCE(Central_Costo, ''),
  Cod_Tipo_Gasto = COALESCE(Cod_Tipo_Gasto, '0'),
  Tipo_Gasto = COALESCE(Tipo_Gasto, ''),
  Con_Factura = COALESCE(Con_Factura, '0'),
  Cod_Vehiculo = COALESCE(Cod_Vehiculo, '0'),
  Vehiculo = COALESCE(Vehiculo, ''),
  Moneda = COALESCE(Moneda, ''),
  Credito_contado = COALESCE(Credito_contado, '0'),
  Lanz_Caja = COALESCE(Lanz_Caja, 0),
  Cod_Funcionario = COALESCE(Cod_Funcionario, '0'),
  Funcionario = COALESCE(Funcionario, ''),
  Cod_Asiento_rh = COALESCE(Cod_Asiento_rh, '0'),
  Asiento_rh = COALESCE(Asiento_rh, ''),
  RH_Credito = COALESCE(RH_Credito, 0),
  RH_Debito = COALESCE(RH_Debito, 0),
  Lanz_rh = COALESCE(Lanz_rh, 0),
  Debito_Credito_rh = COALESCE(Debito_Credito_rh, '0'),
  Reservado_55 = COALESCE(Reservado_55, ''),
  Cambio = COALESCE(Cambio, 0),
  Cod_Proveedor = COALESCE(Cod_Proveedor, '0'),
  Proveedor = COALESCE(Proveedor, ''),
  Doc_descuento = COALESCE(Doc_descuento, ''),
  Reservado_60 = COALESCE(Reservado_60, ''),
  Cod_Chequera = COALESCE(Cod_Chequera, '0'),
  N_chequera = COALESCE(N_chequera, ''),
  N_cheque = COALESCE(N_cheque, ''),
  Cod_proyecto = COALESCE(Cod_proyecto, '0'),
  Proyecto = COALESCE(Proyecto, ''),
  Ruc = COALESCE(Ruc, ''),
  Valor_Iva_100 = COALESCE(Valor_Iva_100, 0),
  Kilometrage = COALESCE(Kilometrage, ''),
  Pago_Cheque = COALESCE(Pago_Cheque, '0'),
  Fobrix = COALESCE(Fobrix, '0'),
  Cod_Viatico = COALESCE(Cod_Viatico, '0'),
  hora_registro = hora_registro,
  Pago_Adelantado_Credito = COALESCE(Pago_Adelantado_Credito, 0),
  Stock_Entrada = COALESCE(Stock_Entrada, 0),
  Stock_Salida = COALESCE(Stock_Salida, 0),
  Deposito = COALESCE(Deposito, '0'),
  Precio = COALESCE(Precio, 0),
  Conmodato = COALESCE(Conmodato, ''),
  Cod_Tecnico_2 = COALESCE(Cod_Tecnico_2, '0'),
  Tipo_Serv = COALESCE(Tipo_Serv, ''),
  Internet_Venta_Servicio = COALESCE(Internet_Venta_Servicio, '');
ALTER TABLE Movimientos
  MODIFY COLUMN Serie VARCHAR(10) NOT NULL DEFAULT '',
  MODIFY COLUMN Fecha DATE NULL DEFAULT NULL,
  MODIFY COLUMN Venc DATE NULL DEFAULT NULL,
  MODIFY COLUMN Cod_Cliente VARCHAR(20) NOT NULL DEFAULT '0',
  MODIFY COLUMN Cliente VARCHAR(255) NOT NULL DEFAULT '',
  MODIFY COLUMN Cod_Produto VARCHAR(20) NOT NULL DEFAULT '0',
  MODIFY COLUMN Produto VARCHAR(255) NOT NULL DEFAULT '',
  MODIFY COLUMN Lanz INT NOT NULL DEFAULT 0,
  MODIFY COLUMN Factura_Legal VARCHAR(60) NOT NULL DEFAULT '',
  MODIFY COLUMN Cantidad DECIMAL(18,2) NOT NULL DEFAULT 0,
  MODIFY COLUMN Precio_Unitario DECIMAL(18,2) NOT NULL DEFAULT 0,
  MODIFY COLUMN Valor DECIMAL(18,2) NOT NULL DEFAULT 0,
  MODIFY COLUMN Recibo VARCHAR(60) NOT NULL DEFAULT '',
  MODIFY COLUMN Descuento_Valor DECIMAL(18,2) NOT NULL DEFAULT 0,
  MODIFY COLUMN Usuario VARCHAR(60) NOT NULL DEFAULT '',
  MODIFY COLUMN Sucursal VARCHAR(60) NOT NULL DEFAULT '',
  MODIFY COLUMN Clase_Movimiento VARCHAR(20) NOT NULL DEFAULT '0',
  MODIFY COLUMN Cod_Cuenta VARCHAR(20) NOT NULL DEFAULT '0',
  MODIFY COLUMN Cuenta VARCHAR(255) NOT NULL DEFAULT '',
  MODIFY COLUMN Obs VARCHAR(1000) NOT NULL DEFAULT '',
  MODIFY COLUMN Reg_Status CHAR(1) NOT NULL DEFAULT '0',
  MODIFY COLUMN Reservado_22 VARCHAR(255) NOT NULL DEFAULT '',
  MODIFY COLUMN Reservado_23 VARCHAR(255) NOT NULL DEFAULT '',
  MODIFY COLUMN Reservado_24 VARCHAR(255) NOT NULL DEFAULT '',
  MODIFY COLUMN Confirmado_Pendiente CHAR(1) NOT NULL DEFAULT '0',
  MODIFY COLUMN Ciudad VARCHAR(100) NOT NULL DEFAULT '',
  MODIFY COLUMN Cod_Vendedor VARCHAR(20) NOT NULL DEFAULT '0',
  MODIFY COLUMN Vendedor VARCHAR(255) NOT NULL DEFAULT '',
  MODIFY COLUMN Valor_Pago DECIMAL(18,2) NOT NULL DEFAULT 0,
  MODIFY COLUMN Cuenta_Entrada DECIMAL(18,2) NOT NULL DEFAULT 0,
  MODIFY COLUMN Cuenta_Salida DECIMAL(18,2) NOT NULL DEFAULT 0,
  MODIFY COLUMN Valor_Exenta DECIMAL(18,2) NOT NULL DEFAULT 0,
  MODIFY COLUMN Valor_Iva_5 DECIMAL(18,2) NOT NULL DEFAULT 0,
  MODIFY COLUMN Valor_Iva_10 DECIMAL(18,2) NOT NULL DEFAULT 0,
  MODIFY COLUMN Cod_Central_Costo VARCHAR(20) NOT NULL DEFAULT '0',
  MODIFY COLUMN Central_Costo VARCHAR(255) NOT NULL DEFAULT '',
  MODIFY COLUMN Cod_Tipo_Gasto VARCHAR(20) NOT NULL DEFAULT '0',
  MODIFY COLUMN Tipo_Gasto VARCHAR(255) NOT NULL DEFAULT '',
  MODIFY COLUMN Fecha_Cobro DATE NULL DEFAULT NULL,
  MODIFY COLUMN Hora TIME NULL DEFAULT NULL,
  MODIFY COLUMN Con_Factura CHAR(1) NOT NULL DEFAULT '0',
  MODIFY COLUMN Cod_Vehiculo VARCHAR(20) NOT NULL DEFAULT '0',
  MODIFY COLUMN Vehiculo VARCHAR(255) NOT NULL DEFAULT '',
  MODIFY COLUMN Moneda VARCHAR(5) NOT NULL DEFAULT '',
  MODIFY COLUMN Credito_contado CHAR(1) NOT NULL DEFAULT '0',
  MODIFY COLUMN Lanz_Caja INT NOT NULL DEFAULT 0,
  MODIFY COLUMN Cod_Funcionario VARCHAR(20) NOT NULL DEFAULT '0',
  MODIFY COLUMN Funcionario VARCHAR(255) NOT NULL DEFAULT '',
  MODIFY COLUMN Cod_Asiento_rh VARCHAR(20) NOT NULL DEFAULT '0',
  MODIFY COLUMN Asiento_rh VARCHAR(255) NOT NULL DEFAULT '',
  MODIFY COLUMN RH_Credito DECIMAL(18,2) NOT NULL DEFAULT 0,
  MODIFY COLUMN RH_Debito DECIMAL(18,2) NOT NULL DEFAULT 0,
  MODIFY COLUMN Lanz_rh INT NOT NULL DEFAULT 0,
  MODIFY COLUMN Debito_Credito_rh CHAR(1) NOT NULL DEFAULT '0',
  MODIFY COLUMN Reservado_55 VARCHAR(255) NOT NULL DEFAULT '',
  MODIFY COLUMN Cambio DECIMAL(18,2) NOT NULL DEFAULT 0,
  MODIFY COLUMN Cod_Proveedor VARCHAR(20) NOT NULL DEFAULT '0',
  MODIFY COLUMN Proveedor VARCHAR(255) NOT NULL DEFAULT '',
  MODIFY COLUMN Doc_descuento VARCHAR(60) NOT NULL DEFAULT '',
  MODIFY COLUMN Reservado_60 VARCHAR(255) NOT NULL DEFAULT '',
  MODIFY COLUMN Cod_Chequera VARCHAR(20) NOT NULL DEFAULT '0',
  MODIFY COLUMN N_chequera VARCHAR(30) NOT NULL DEFAULT '',
  MODIFY COLUMN N_cheque VARCHAR(30) NOT NULL DEFAULT '',
  MODIFY COLUMN Cod_proyecto VARCHAR(20) NOT NULL DEFAULT '0',
  MODIFY COLUMN Proyecto VARCHAR(255) NOT NULL DEFAULT '',
  MODIFY COLUMN Ruc VARCHAR(40) NOT NULL DEFAULT '',
  MODIFY COLUMN Valor_Iva_100 DECIMAL(18,2) NOT NULL DEFAULT 0,
  MODIFY COLUMN Kilometrage VARCHAR(30) NOT NULL DEFAULT '',
  MODIFY COLUMN Pago_Cheque CHAR(1) NOT NULL DEFAULT '0',
  MODIFY COLUMN Fobrix CHAR(1) NOT NULL DEFAULT '0',
  MODIFY COLUMN Cod_Viatico VARCHAR(20) NOT NULL DEFAULT '0',
  MODIFY COLUMN hora_registro DATETIME NULL DEFAULT CURRENT_TIMESTAMP ON UPDATE CURRENT_TIMESTAMP,
  MODIFY COLUMN Fecha_Generado DATETIME NULL DEFAULT CURRENT_TIMESTAMP,
  MODIFY COLUMN Pago_Adelantado_Credito DECIMAL(18,2) NOT NULL DEFAULT 0,
  MODIFY COLUMN Stock_Entrada DECIMAL(18,2) NOT NULL DEFAULT 0,
  MODIFY COLUMN Stock_Salida DECIMAL(18,2) NOT NULL DEFAULT 0,
  MODIFY COLUMN Deposito VARCHAR(20) NOT NULL DEFAULT '0',
  MODIFY COLUMN Precio DECIMAL(18,2) NOT NULL DEFAULT 0,
  MODIFY COLUMN Conmodato VARCHAR(60) NOT NULL DEFAULT '',
  MODIFY COLUMN Cod_Tecnico_2 VARCHAR(20) NOT NULL DEFAULT '0',
  MODIFY COLUMN Tipo_Serv VARCHAR(60) NOT NULL DEFAULT '',
  MODIFY COLUMN Internet_Venta_Servicio VARCHAR(60) NOT NULL DEFAULT '',
  ADD KEY IF NOT EXISTS idx_mov_lanz (Lanz),
  ADD KEY IF NOT EXISTS idx_mov_lanz_caja (Lanz_Caja),
  ADD KEY IF NOT EXISTS idx_mov_lanz_rh (Lanz_rh),
  ADD KEY IF NOT EXISTS idx_mov_cuenta_fecha_cobro (Cod_Cuenta, Fecha_Cobro, Cuenta_Entrada, Cuenta_Salida),
  ADD KEY IF NOT EXISTS idx_mov_serie_sucursal_fecha (Serie, Sucursal, Fecha),
  ADD KEY IF NOT EXISTS idx_mov_serie_fecha_cobro (Serie, Fecha_Cobro),
  ADD KEY IF NOT EXISTS idx_mov_proyecto_tipo_gasto (Cod_proyecto, Cod_Tipo_Gasto),
  ADD KEY IF NOT EXISTS idx_mov_tipo_gasto_fecha_cobro (Cod_Tipo_Gasto, Fecha_Cobro),
  ADD KEY IF NOT EXISTS idx_mov_viatico (Cod_Viatico),
  ADD KEY IF NOT EXISTS idx_mov_cliente (Cod_Cliente, Serie, Moneda),
  ADD KEY IF NOT EXISTS idx_mov_proveedor (Cod_Proveedor, Serie, Moneda),
  ADD KEY IF NOT EXISTS idx_mov_funcionario (Cod_Funcionario, Serie),
  ADD KEY IF NOT EXISTS idx_mov_chequera (Cod_Chequera, Cod_Cuenta),
  ADD KEY IF NOT EXISTS idx_mov_central_costo (Cod_Central_Costo),
  ADD KEY IF NOT EXISTS idx_mov_lista_gastos (Sucursal, Serie, Confirmado_Pendiente, Reg_Status, Lanz DESC, Fecha DESC,
                                              Cod_Movimientos DESC),
  ADD KEY IF NOT EXISTS idx_mov_busqueda_gastos (Sucursal, Serie, Confirmado_Pendiente, Reg_Status, Fecha DESC,
                                                 Cod_Movimientos DESC),
  ADD KEY IF NOT EXISTS idx_mov_ventas_proyecto (Serie, Cod_proyecto, Moneda, Cod_Cliente, Fecha, Confirmado_Pendiente,
                                                 Lanz, Valor, Valor_Pago),
  ADD KEY IF NOT EXISTS idx_mov_pagos_tipo (Serie, Cod_Tipo_Gasto, Moneda, Cambio, Fecha, Fecha_Cobro, Fobrix, Sucursal,
                                            Valor_Pago),
  ADD KEY IF NOT EXISTS idx_mov_pagos_sucursal (Sucursal, Serie, Fecha_Cobro, Cod_Tipo_Gasto, Moneda, Cambio, Fecha,
                                                Fobrix, Valor_Pago);

-- Cuentas
SELECT CONCAT('db/adopt-existing.sql: table Cuentas, ', (SELECT COUNT(*) FROM Cuentas), ' rows: columns, types and keys')
  AS `the move`;
ALTER TABLE Cuentas
  ADD COLUMN IF NOT EXISTS Descripcion VARCHAR(255) NOT NULL DEFAULT '' AFTER Cod_Cuenta,
  ADD COLUMN IF NOT EXISTS Moneda VARCHAR(5) NOT NULL DEFAULT '' AFTER Descripcion,
  ADD COLUMN IF NOT EXISTS Sucursal VARCHAR(60) NOT NULL DEFAULT '' AFTER Moneda,
  ADD COLUMN IF NOT EXISTS Reservado_4 VARCHAR(255) NOT NULL DEFAULT '' AFTER Sucursal,
  ADD COLUMN IF NOT EXISTS Banco CHAR(1) NOT NULL DEFAULT '0' AFTER Reservado_4,
  ADD COLUMN IF NOT EXISTS Orden INT NOT NULL DEFAULT 0 AFTER Banco;
UPDATE Cuentas SET
  Descripcion = COALESCE(Descripcion, ''),
  Moneda = COALESCE(Moneda, ''),
  Sucursal = COALESCE(Sucursal, ''),
  Reservado_4 = COALESCE(Reservado_4, ''),
  Banco = COALESCE(Banco, '0'),
  Orden = COALESCE(Orden, 0);
ALTER TABLE Cuentas
  MODIFY COLUMN Descripcion VARCHAR(255) NOT NULL DEFAULT '',
  MODIFY COLUMN Moneda VARCHAR(5) NOT NULL DEFAULT '',
  MODIFY COLUMN Sucursal VARCHAR(60) NOT NULL DEFAULT '',
  MODIFY COLUMN Reservado_4 VARCHAR(255) NOT NULL DEFAULT '',
  MODIFY COLUMN Banco CHAR(1) NOT NULL DEFAULT '0',
  MODIFY COLUMN Orden INT NOT NULL DEFAULT 0,
  ADD KEY IF NOT EXISTS idx_cuentas_descripcion (Descripcion),
  ADD KEY IF NOT EXISTS idx_cuentas_banco_orden (Banco, Orden);

-- Chequeras
SELECT CONCAT('db/adopt-existing.sql: table Chequeras, ', (SELECT COUNT(*) FROM Chequeras), ' rows: columns, types and keys')
  AS `the move`;
ALTER TABLE Chequeras
  ADD COLUMN IF NOT EXISTS N_chequera VARCHAR(30) NOT NULL DEFAULT '' AFTER Cod_Chequera,
  ADD COLUMN IF NOT EXISTS Tipo_Cheque VARCHAR(30) NOT NULL DEFAULT '' AFTER N_chequera,
  ADD COLUMN IF NOT EXISTS Cod_Banco VARCHAR(20) NOT NULL DEFAULT '0' AFTER Tipo_Cheque,
  ADD COLUMN IF NOT EXISTS Habilitada CHAR(1) NOT NULL DEFAULT '0' AFTER Cod_Banco,
  ADD COLUMN IF NOT EXISTS N_ch_Inicio BIGINT NOT NULL DEFAULT 0 AFTER Habilitada,
  ADD COLUMN IF NOT EXISTS N_Ch_Fin BIGINT NOT NULL DEFAULT 0 AFTER N_ch_Inicio,
  ADD COLUMN IF NOT EXISTS Fecha_Adquisicion DATE NULL DEFAULT NULL AFTER N_Ch_Fin;
UPDATE Chequeras SET
  N_chequera = COALESCE(N_chequera, ''),
  Tipo_Cheque = COALESCE(Tipo_Cheque, ''),
  Cod_Banco = COALESCE(Cod_Banco, '0'),
  Habilitada = COALESCE(Habilitada, '0'),
  N_ch_Inicio = COALESCE(N_ch_Inicio, 0),
  N_Ch_Fin = COALESCE(N_Ch_Fin, 0);
ALTER TABLE Chequeras
  MODIFY COLUMN N_chequera VARCHAR(30) NOT NULL DEFAULT '',
  MODIFY COLUMN Tipo_Cheque VARCHAR(30) NOT NULL DEFAULT '',
  MODIFY COLUMN Cod_Banco VARCHAR(20) NOT NULL DEFAULT '0',
  MODIFY COLUMN Habilitada CHAR(1) NOT NULL DEFAULT '0',
  MODIFY COLUMN N_ch_Inicio BIGINT NOT NULL DEFAULT 0,
  MODIFY COLUMN N_Ch_Fin BIGINT NOT NULL DEFAULT 0,
  MODIFY COLUMN Fecha_Adquisicion DATE NULL DEFAULT NULL,
  ADD KEY IF NOT EXISTS idx_chequeras_banco (Cod_Banco, Habilitada),
  ADD KEY IF NOT EXISTS idx_chequeras_numero (N_chequera);

-- ruc_set
SELECT CONCAT('db/adopt-existing.sql: table ruc_set, ', (SELECT COUNT(*) FROM ruc_set), ' rows: columns, types and keys')
  AS `the move`;
ALTER TABLE ruc_set
  ADD COLUMN IF NOT EXISTS ci BIGINT NOT NULL DEFAULT 0 AFTER Cod_Ruc,
  ADD COLUMN IF NOT EXISTS Razon_Social VARCHAR(255) NOT NULL DEFAULT '' AFTER ci,
  ADD COLUMN IF NOT EXISTS Digito_Verificador VARCHAR(2) NOT NULL DEFAULT '' AFTER Razon_Social;
UPDATE ruc_set SET
  ci = COALESCE(ci, 0),
  Razon_Social = COALESCE(Razon_Social, ''),
  Digito_Verificador = COALESCE(Digito_Verificador, '');
ALTER TABLE ruc_set
  MODIFY COLUMN ci BIGINT NOT NULL DEFAULT 0,
  MODIFY COLUMN Razon_Social VARCHAR(255) NOT NULL DEFAULT '',
  MODIFY COLUMN Digito_Verificador VARCHAR(2) NOT NULL DEFAULT '',
  ADD KEY IF NOT EXISTS idx_ruc_set_ci (ci);

-- Proveedores
SELECT CONCAT('db/adopt-existing.sql: table Proveedores, ', (SELECT COUNT(*) FROM Proveedores), ' rows: columns, types and keys')
  AS `the move`;
ALTER TABLE Proveedores
  ADD COLUMN IF NOT EXISTS Ci VARCHAR(30) NOT NULL DEFAULT '' AFTER Cod_Proveedores,
  ADD COLUMN IF NOT EXISTS Ruc VARCHAR(30) NOT NULL DEFAULT '' AFTER Ci,
  ADD COLUMN IF NOT EXISTS Ruc_Id VARCHAR(5) NOT NULL DEFAULT '' AFTER Ruc,
  ADD COLUMN IF NOT EXISTS Proveedor VARCHAR(255) NOT NULL DEFAULT '' AFTER Ruc_Id,
  ADD COLUMN IF NOT EXISTS Proveedor_Fantasia VARCHAR(255) NOT NULL DEFAULT '' AFTER Proveedor,
  ADD COLUMN IF NOT EXISTS Produtos VARCHAR(500) NOT NULL DEFAULT '' AFTER Proveedor_Fantasia,
  ADD COLUMN IF NOT EXISTS Telefone_1 VARCHAR(60) NOT NULL DEFAULT '' AFTER Produtos,
  ADD COLUMN IF NOT EXISTS Telefone_2 VARCHAR(60) NOT NULL DEFAULT '' AFTER Telefone_1,
  ADD COLUMN IF NOT EXISTS Telefone_3 VARCHAR(60) NOT NULL DEFAULT '' AFTER Telefone_2,
  ADD COLUMN IF NOT EXISTS Email VARCHAR(255) NOT NULL DEFAULT '' AFTER Telefone_3,
  ADD COLUMN IF NOT EXISTS Ciudad VARCHAR(100) NOT NULL DEFAULT '' AFTER Email,
  ADD COLUMN IF NOT EXISTS Contacto_1 VARCHAR(255) NOT NULL DEFAULT '' AFTER Ciudad,
  ADD COLUMN IF NOT EXISTS Contacto_1_Dato VARCHAR(255) NOT NULL DEFAULT '' AFTER Contacto_1,
  ADD COLUMN IF NOT EXISTS Contacto_2 VARCHAR(255) NOT NULL DEFAULT '' AFTER Contacto_1_Dato,
  ADD COLUMN IF NOT EXISTS Contacto_2_Dato VARCHAR(255) NOT NULL DEFAULT '' AFTER Contacto_2,
  ADD COLUMN IF NOT EXISTS Contacto_3 VARCHAR(255) NOT NULL DEFAULT '' AFTER Contacto_2_Dato,
  ADD COLUMN IF NOT EXISTS Contacto_3_Dato VARCHAR(255) NOT NULL DEFAULT '' AFTER Contacto_3,
  ADD COLUMN IF NOT EXISTS Contacto_4 VARCHAR(255) NOT NULL DEFAULT '' AFTER Contacto_3_Dato,
  ADD COLUMN IF NOT EXISTS Contacto_4_Dato VARCHAR(255) NOT NULL DEFAULT '' AFTER Contacto_4,
  ADD COLUMN IF NOT EXISTS Obs TEXT NOT NULL DEFAULT '' AFTER Contacto_4_Dato,
  ADD COLUMN IF NOT EXISTS Fecha_Registro DATETIME NULL DEFAULT NULL AFTER Obs;
UPDATE Proveedores SET
  Ci = COALESCE(Ci, ''),
  Ruc = COALESCE(Ruc, ''),
  Ruc_Id = COALESCE(Ruc_Id, ''),
  Proveedor = COALESCE(Proveedor, ''),
  Proveedor_Fantasia = COALESCE(Proveedor_Fantasia, ''),
  Produtos = COALESCE(Produtos, ''),
  Telefone_1 = COALESCE(Telefone_1, ''),
  Telefone_2 = COALESCE(Telefone_2, ''),
  Telefone_3 = COALESCE(Telefone_3, ''),
  Email = COALESCE(Email, ''),
  Ciudad = COALESCE(Ciudad, ''),
  Contacto_1 = COALESCE(Contacto_1, ''),
  Contacto_1_Dato = COALESCE(Contacto_1_Dato, ''),
  Contacto_2 = COALESCE(Contacto_2, ''),
  Contacto_2_Dato = COALESCE(Contacto_2_Dato, ''),
  Contacto_3 = COALESCE(Contacto_3, ''),
  Contacto_3_Dato = COALESCE(Contacto_3_Dato, ''),
  Contacto_4 = COALESCE(Contacto_4, ''),
  Contacto_4_Dato = COALESCE(Contacto_4_Dato, ''),
  Obs = COALESCE(Obs, '');
ALTER TABLE Proveedores
  MODIFY COLUMN Ci VARCHAR(30) NOT NULL DEFAULT '',
  MODIFY COLUMN Ruc VARCHAR(30) NOT NULL DEFAULT '',
  MODIFY COLUMN Ruc_Id VARCHAR(5) NOT NULL DEFAULT '',
  MODIFY COLUMN Proveedor VARCHAR(255) NOT NULL DEFAULT '',
  MODIFY COLUMN Proveedor_Fantasia VARCHAR(255) NOT NULL DEFAULT '',
  MODIFY COLUMN Produtos VARCHAR(500) NOT NULL DEFAULT '',
  MODIFY COLUMN Telefone_1 VARCHAR(60) NOT NULL DEFAULT '',
  MODIFY COLUMN Telefone_2 VARCHAR(60) NOT NULL DEFAULT '',
  MODIFY COLUMN Telefone_3 VARCHAR(60) NOT NULL DEFAULT '',
  MODIFY COLUMN Email VARCHAR(255) NOT NULL DEFAULT '',
  MODIFY COLUMN Ciudad VARCHAR(100) NOT NULL DEFAULT '',
  MODIFY COLUMN Contacto_1 VARCHAR(255) NOT NULL DEFAULT '',
  MODIFY COLUMN Contacto_1_Dato VARCHAR(255) NOT NULL DEFAULT '',
  MODIFY COLUMN Contacto_2 VARCHAR(255) NOT NULL DEFAULT '',
  MODIFY COLUMN Contacto_2_Dato VARCHAR(255) NOT NULL DEFAULT '',
  MODIFY COLUMN Contacto_3 VARCHAR(255) NOT NULL DEFAULT '',
  MODIFY COLUMN Contacto_3_Dato VARCHAR(255) NOT NULL DEFAULT '',
  MODIFY COLUMN Contacto_4 VARCHAR(255) NOT NULL DEFAULT '',
  MODIFY COLUMN Contacto_4_Dato VARCHAR(255) NOT NULL DEFAULT '',
  MODIFY COLUMN Obs TEXT NOT NULL DEFAULT '',
  MODIFY COLUMN Fecha_Registro DATETIME NULL DEFAULT CURRENT_TIMESTAMP,
  ADD KEY IF NOT EXISTS idx_proveedores_ruc (Ruc),
  ADD KEY IF NOT EXISTS idx_proveedores_nombre (Proveedor);

-- Central_Costo
SELECT CONCAT('db/adopt-existing.sql: table Central_Costo, ', (SELECT COUNT(*) FROM Central_Costo), ' rows: columns, types and keys')
  AS `the move`;
ALTER TABLE Central_Costo
  ADD COLUMN IF NOT EXISTS Descripcion VARCHAR(255) NOT NULL DEFAULT '' AFTER Cod_Central_Costos;
UPDATE Central_Costo SET
  Descripcion = COALESCE(Descripcion, '');
ALTER TABLE Central_Costo
  MODIFY COLUMN Descripcion VARCHAR(255) NOT NULL DEFAULT '',
  ADD KEY IF NOT EXISTS idx_central_costo_descripcion (Descripcion);

-- Tipo_Gasto
SELECT CONCAT('db/adopt-existing.sql: table Tipo_Gasto, ', (SELECT COUNT(*) FROM Tipo_Gasto), ' rows: columns, types and keys')
  AS `the move`;
ALTER TABLE Tipo_Gasto
  ADD COLUMN IF NOT EXISTS Descripcion VARCHAR(255) NOT NULL DEFAULT '' AFTER Cod_Tipo_Gasto,
  ADD COLUMN IF NOT EXISTS Cod_Central_Costo VARCHAR(20) NOT NULL DEFAULT '0' AFTER Descripcion,
  ADD COLUMN IF NOT EXISTS Central_Costo VARCHAR(255) NOT NULL DEFAULT '' AFTER Cod_Central_Costo,
  ADD COLUMN IF NOT EXISTS Clasificacion_Contable VARCHAR(20) NOT NULL DEFAULT '' AFTER Central_Costo,
  ADD COLUMN IF NOT EXISTS Modulo_Custo VARCHAR(20) NOT NULL DEFAULT '' AFTER Clasificacion_Contable;
UPDATE Tipo_Gasto SET
  Descripcion = COALESCE(Descripcion, ''),
  Cod_Central_Costo = COALESCE(Cod_Central_Costo, '0'),
  Central_Costo = COALESCE(Central_Costo, ''),
  Clasificacion_Contable = COALESCE(Clasificacion_Contable, ''),
  Modulo_Custo = COALESCE(Modulo_Custo, '');
ALTER TABLE Tipo_Gasto
  MODIFY COLUMN Descripcion VARCHAR(255) NOT NULL DEFAULT '',
  MODIFY COLUMN Cod_Central_Costo VARCHAR(20) NOT NULL DEFAULT '0',
  MODIFY COLUMN Central_Costo VARCHAR(255) NOT NULL DEFAULT '',
  MODIFY COLUMN Clasificacion_Contable VARCHAR(20) NOT NULL DEFAULT '',
  MODIFY COLUMN Modulo_Custo VARCHAR(20) NOT NULL DEFAULT '',
  ADD KEY IF NOT EXISTS idx_tipo_gasto_centro (Cod_Central_Costo, Descripcion),
  ADD KEY IF NOT EXISTS idx_tipo_gasto_descripcion (Descripcion);

-- Vehiculos
SELECT CONCAT('db/adopt-existing.sql: table Vehiculos, ', (SELECT COUNT(*) FROM Vehiculos), ' rows: columns, types and keys')
  AS `the move`;
ALTER TABLE Vehiculos
  ADD COLUMN IF NOT EXISTS Descripcion VARCHAR(255) NOT NULL DEFAULT '' AFTER Cod_Vehiculo,
  ADD COLUMN IF NOT EXISTS Sucursal VARCHAR(60) NOT NULL DEFAULT '' AFTER Descripcion,
  ADD COLUMN IF NOT EXISTS Antiguedad DATE NULL DEFAULT NULL AFTER Sucursal,
  ADD COLUMN IF NOT EXISTS Kilometraje VARCHAR(20) NOT NULL DEFAULT '' AFTER Antiguedad,
  ADD COLUMN IF NOT EXISTS Chapa_Vehiculo VARCHAR(20) NOT NULL DEFAULT '' AFTER Kilometraje,
  ADD COLUMN IF NOT EXISTS Anio VARCHAR(4) NOT NULL DEFAULT '' AFTER Chapa_Vehiculo,
  ADD COLUMN IF NOT EXISTS Combustible VARCHAR(30) NOT NULL DEFAULT '' AFTER Anio,
  ADD COLUMN IF NOT EXISTS Es_Deposito CHAR(1) NOT NULL DEFAULT '0' AFTER Combustible,
  ADD COLUMN IF NOT EXISTS Habilitado CHAR(1) NOT NULL DEFAULT '0' AFTER Es_Deposito,
  ADD COLUMN IF NOT EXISTS Chasis VARCHAR(60) NOT NULL DEFAULT '' AFTER Habilitado;
UPDATE Vehiculos SET
  Descripcion = COALESCE(Descripcion, ''),
  Sucursal = COALESCE(Sucursal, ''),
  Kilometraje = COALESCE(Kilometraje, ''),
  Chapa_Vehiculo = COALESCE(Chapa_Vehiculo, ''),
  Anio = COALESCE(Anio, ''),
  Combustible = COALESCE(Combustible, ''),
  Es_Deposito = COALESCE(Es_Deposito, '0'),
  Habilitado = COALESCE(Habilitado, '0'),
  Chasis = COALESCE(Chasis, '');
ALTER TABLE Vehiculos
  MODIFY COLUMN Descripcion VARCHAR(255) NOT NULL DEFAULT '',
  MODIFY COLUMN Sucursal VARCHAR(60) NOT NULL DEFAULT '',
  MODIFY COLUMN Antiguedad DATE NULL DEFAULT NULL,
  MODIFY COLUMN Kilometraje VARCHAR(20) NOT NULL DEFAULT '',
  MODIFY COLUMN Chapa_Vehiculo VARCHAR(20) NOT NULL DEFAULT '',
  MODIFY COLUMN Anio VARCHAR(4) NOT NULL DEFAULT '',
  MODIFY COLUMN Combustible VARCHAR(30) NOT NULL DEFAULT '',
  MODIFY COLUMN Es_Deposito CHAR(1) NOT NULL DEFAULT '0',
  MODIFY COLUMN Habilitado CHAR(1) NOT NULL DEFAULT '0',
  MODIFY COLUMN Chasis VARCHAR(60) NOT NULL DEFAULT '',
  ADD KEY IF NOT EXISTS idx_vehiculos_descripcion (Descripcion, Habilitado);

-- Depositos
SELECT CONCAT('db/adopt-existing.sql: table Depositos, ', (SELECT COUNT(*) FROM Depositos), ' rows: columns, types and keys')
  AS `the move`;
ALTER TABLE Depositos
  ADD COLUMN IF NOT EXISTS Descripcion VARCHAR(255) NOT NULL DEFAULT '' AFTER Cod_Deposito,
  ADD COLUMN IF NOT EXISTS Sucursal VARCHAR(60) NOT NULL DEFAULT '' AFTER Descripcion,
  ADD COLUMN IF NOT EXISTS Cod_Vehiculo VARCHAR(20) NOT NULL DEFAULT '0' AFTER Sucursal,
  ADD COLUMN IF NOT EXISTS Es_Vehiculo CHAR(1) NOT NULL DEFAULT '0' AFTER Cod_Vehiculo,
  ADD COLUMN IF NOT EXISTS Reservado_5 VARCHAR(255) NOT NULL DEFAULT '' AFTER Es_Vehiculo,
  ADD COLUMN IF NOT EXISTS Reservado_6 VARCHAR(255) NOT NULL DEFAULT '' AFTER Reservado_5,
  ADD COLUMN IF NOT EXISTS Reservado_7 VARCHAR(255) NOT NULL DEFAULT '' AFTER Reservado_6,
  ADD COLUMN IF NOT EXISTS Habilitado CHAR(1) NOT NULL DEFAULT '0' AFTER Reservado_7,
  ADD COLUMN IF NOT EXISTS Reservado_9 VARCHAR(255) NOT NULL DEFAULT '' AFTER Habilitado,
  ADD COLUMN IF NOT EXISTS AUX VARCHAR(1) NOT NULL DEFAULT '' AFTER Reservado_9;
UPDATE Depositos SET
  Descripcion = COALESCE(Descripcion, ''),
  Sucursal = COALESCE(Sucursal, ''),
  Cod_Vehiculo = COALESCE(Cod_Vehiculo, '0'),
  Es_Vehiculo = COALESCE(Es_Vehiculo, '0'),
  Reservado_5 = COALESCE(Reservado_5, ''),
  Reservado_6 = COALESCE(Reservado_6, ''),
  Reservado_7 = COALESCE(Reservado_7, ''),
  Habilitado = COALESCE(Habilitado, '0'),
  Reservado_9 = COALESCE(Reservado_9, ''),
  AUX = COALESCE(AUX, '');
ALTER TABLE Depositos
  MODIFY COLUMN Descripcion VARCHAR(255) NOT NULL DEFAULT '',
  MODIFY COLUMN Sucursal VARCHAR(60) NOT NULL DEFAULT '',
  MODIFY COLUMN Cod_Vehiculo VARCHAR(20) NOT NULL DEFAULT '0',
  MODIFY COLUMN Es_Vehiculo CHAR(1) NOT NULL DEFAULT '0',
  MODIFY COLUMN Reservado_5 VARCHAR(255) NOT NULL DEFAULT '',
  MODIFY COLUMN Reservado_6 VARCHAR(255) NOT NULL DEFAULT '',
  MODIFY COLUMN Reservado_7 VARCHAR(255) NOT NULL DEFAULT '',
  MODIFY COLUMN Habilitado CHAR(1) NOT NULL DEFAULT '0',
  MODIFY COLUMN Reservado_9 VARCHAR(255) NOT NULL DEFAULT '',
  MODIFY COLUMN AUX VARCHAR(1) NOT NULL DEFAULT '';

-- Sub_Grupo
SELECT CONCAT('db/adopt-existing.sql: table Sub_Grupo, ', (SELECT COUNT(*) FROM Sub_Grupo), ' rows: columns, types and keys')
  AS `the move`;
ALTER TABLE Sub_Grupo
  ADD COLUMN IF NOT EXISTS Sub_Grupo VARCHAR(255) NOT NULL DEFAULT '' AFTER Cod_Sub_Grupo,
  ADD COLUMN IF NOT EXISTS Cod_Grupo VARCHAR(20) NOT NULL DEFAULT '0' AFTER Sub_Grupo,
  ADD COLUMN IF NOT EXISTS Grupo VARCHAR(255) NOT NULL DEFAULT '' AFTER Cod_Grupo;
UPDATE Sub_Grupo SET
  Sub_Grupo = COALESCE(Sub_Grupo, ''),
  Cod_Grupo = COALESCE(Cod_Grupo, '0'),
  Grupo = COALESCE(Grupo, '');
ALTER TABLE Sub_Grupo
  MODIFY COLUMN Sub_Grupo VARCHAR(255) NOT NULL DEFAULT '',
  MODIFY COLUMN Cod_Grupo VARCHAR(20) NOT NULL DEFAULT '0',
  MODIFY COLUMN Grupo VARCHAR(255) NOT NULL DEFAULT '',
  ADD KEY IF NOT EXISTS idx_sub_grupo_grupo (Grupo);

-- produtos
SELECT CONCAT('db/adopt-existing.sql: table produtos, ', (SELECT COUNT(*) FROM produtos), ' rows: columns, types and keys')
  AS `the move`;
ALTER TABLE produtos
  ADD COLUMN IF NOT EXISTS Produto VARCHAR(255) NOT NULL DEFAULT '' AFTER Cod_Produtos,
  ADD COLUMN IF NOT EXISTS Cod_Grupo VARCHAR(20) NOT NULL DEFAULT '0' AFTER Produto,
  ADD COLUMN IF NOT EXISTS Grupo VARCHAR(255) NOT NULL DEFAULT '' AFTER Cod_Grupo,
  ADD COLUMN IF NOT EXISTS Cod_Sub_Grupo VARCHAR(20) NOT NULL DEFAULT '0' AFTER Grupo,
  ADD COLUMN IF NOT EXISTS Subgrupo VARCHAR(255) NOT NULL DEFAULT '' AFTER Cod_Sub_Grupo,
  ADD COLUMN IF NOT EXISTS Unidad VARCHAR(10) NOT NULL DEFAULT '' AFTER Subgrupo,
  ADD COLUMN IF NOT EXISTS Precio_Compra DECIMAL(18,2) NOT NULL DEFAULT 0 AFTER Unidad,
  ADD COLUMN IF NOT EXISTS Precio_Venta_Contado DECIMAL(18,2) NOT NULL DEFAULT 0 AFTER Precio_Compra,
  ADD COLUMN IF NOT EXISTS Precio_Venta_Credito DECIMAL(18,2) NOT NULL DEFAULT 0 AFTER Precio_Venta_Contado,
  ADD COLUMN IF NOT EXISTS Stock_Minimo DECIMAL(18,2) NOT NULL DEFAULT 0 AFTER Precio_Venta_Credito,
  ADD COLUMN IF NOT EXISTS Obs TEXT NOT NULL DEFAULT '' AFTER Stock_Minimo,
  ADD COLUMN IF NOT EXISTS Reservado_12 VARCHAR(255) NOT NULL DEFAULT '' AFTER Obs,
  ADD COLUMN IF NOT EXISTS Reservado_13 VARCHAR(255) NOT NULL DEFAULT '' AFTER Reservado_12,
  ADD COLUMN IF NOT EXISTS Reservado_14 VARCHAR(255) NOT NULL DEFAULT '' AFTER Reservado_13,
  ADD COLUMN IF NOT EXISTS Cod_Provedor VARCHAR(20) NOT NULL DEFAULT '0' AFTER Reservado_14,
  ADD COLUMN IF NOT EXISTS Provedor VARCHAR(255) NOT NULL DEFAULT '' AFTER Cod_Provedor,
  ADD COLUMN IF NOT EXISTS Reservado_17 VARCHAR(255) NOT NULL DEFAULT '' AFTER Provedor,
  ADD COLUMN IF NOT EXISTS Reservado_18 VARCHAR(255) NOT NULL DEFAULT '' AFTER Reservado_17,
  ADD COLUMN IF NOT EXISTS Reservado_19 VARCHAR(255) NOT NULL DEFAULT '' AFTER Reservado_18,
  ADD COLUMN IF NOT EXISTS Reservado_20 VARCHAR(255) NOT NULL DEFAULT '' AFTER Reservado_19,
  ADD COLUMN IF NOT EXISTS Reservado_21 VARCHAR(255) NOT NULL DEFAULT '' AFTER Reservado_20,
  ADD COLUMN IF NOT EXISTS Reservado_22 VARCHAR(255) NOT NULL DEFAULT '' AFTER Reservado_21,
  ADD COLUMN IF NOT EXISTS Reservado_23 VARCHAR(255) NOT NULL DEFAULT '' AFTER Reservado_22,
  ADD COLUMN IF NOT EXISTS Reservado_24 VARCHAR(255) NOT NULL DEFAULT '' AFTER Reservado_23,
  ADD COLUMN IF NOT EXISTS Reservado_25 VARCHAR(255) NOT NULL DEFAULT '' AFTER Reservado_24,
  ADD COLUMN IF NOT EXISTS Reservado_26 VARCHAR(255) NOT NULL DEFAULT '' AFTER Reservado_25,
  ADD COLUMN IF NOT EXISTS Reservado_27 VARCHAR(255) NOT NULL DEFAULT '' AFTER Reservado_26,
  ADD COLUMN IF NOT EXISTS Reservado_28 VARCHAR(255) NOT NULL DEFAULT '' AFTER Reservado_27,
  ADD COLUMN IF NOT EXISTS Reservado_29 VARCHAR(255) NOT NULL DEFAULT '' AFTER Reservado_28,
  ADD COLUMN IF NOT EXISTS Reservado_30 VARCHAR(255) NOT NULL DEFAULT '' AFTER Reservado_29,
  ADD COLUMN IF NOT EXISTS Reservado_31 VARCHAR(255) NOT NULL DEFAULT '' AFTER Reservado_30,
  ADD COLUMN IF NOT EXISTS Reservado_32 VARCHAR(255) NOT NULL DEFAULT '' AFTER Reservado_31,
  ADD COLUMN IF NOT EXISTS Reservado_33 VARCHAR(255) NOT NULL DEFAULT '' AFTER Reservado_32,
  ADD COLUMN IF NOT EXISTS Autorizado CHAR(1) NOT NULL DEFAULT '0' AFTER Reservado_33;
UPDATE produtos SET
  Produto = COALESCE(Produto, ''),
  Cod_Grupo = COALESCE(Cod_Grupo, '0'),
  Grupo = COALESCE(Grupo, ''),
  Cod_Sub_Grupo = COALESCE(Cod_Sub_Grupo, '0'),
  Subgrupo = COALESCE(Subgrupo, ''),
  Unidad = COALESCE(Unidad, ''),
  Precio_Compra = COALESCE(Precio_Compra, 0),
  Precio_Venta_Contado = COALESCE(Precio_Venta_Contado, 0),
  Precio_Venta_Credito = COALESCE(Precio_Venta_Credito, 0),
  Stock_Minimo = COALESCE(Stock_Minimo, 0),
  Obs = COALESCE(Obs, ''),
  Reservado_12 = COALESCE(Reservado_12, ''),
  Reservado_13 = COALESCE(Reservado_13, ''),
  Reservado_14 = COALESCE(Reservado_14, ''),
  Cod_Provedor = COALESCE(Cod_Provedor, '0'),
  Provedor = COALESCE(Provedor, ''),
  Reservado_17 = COALESCE(Reservado_17, ''),
  Reservado_18 = COALESCE(Reservado_18, ''),
  Reservado_19 = COALESCE(Reservado_19, ''),
  Reservado_20 = COALESCE(Reservado_20, ''),
  Reservado_21 = COALESCE(Reservado_21, ''),
  Reservado_22 = COALESCE(Reservado_22, ''),
  Reservado_23 = COALESCE(Reservado_23, ''),
  Reservado_24 = COALESCE(Reservado_24, ''),
  Reservado_25 = COALESCE(Reservado_25, ''),
  Reservado_26 = COALESCE(Reservado_26, ''),
  Reservado_27 = COALESCE(Reservado_27, ''),
  Reservado_28 = COALESCE(Reservado_28, ''),
  Reservado_29 = COALESCE(Reservado_29, ''),
  Reservado_30 = COALESCE(Reservado_30, ''),
  Reservado_31 = COALESCE(Reservado_31, ''),
  Reservado_32 = COALESCE(Reservado_32, ''),
  Reservado_33 = COALESCE(Reservado_33, ''),
  Autorizado = COALESCE(Autorizado, '0');
ALTER TABLE produtos
  MODIFY COLUMN Produto VARCHAR(255) NOT NULL DEFAULT '',
  MODIFY COLUMN Cod_Grupo VARCHAR(20) NOT NULL DEFAULT '0',
  MODIFY COLUMN Grupo VARCHAR(255) NOT NULL DEFAULT '',
  MODIFY COLUMN Cod_Sub_Grupo VARCHAR(20) NOT NULL DEFAULT '0',
  MODIFY COLUMN Subgrupo VARCHAR(255) NOT NULL DEFAULT '',
  MODIFY COLUMN Unidad VARCHAR(10) NOT NULL DEFAULT '',
  MODIFY COLUMN Precio_Compra DECIMAL(18,2) NOT NULL DEFAULT 0,
  MODIFY COLUMN Precio_Venta_Contado DECIMAL(18,2) NOT NULL DEFAULT 0,
  MODIFY COLUMN Precio_Venta_Credito DECIMAL(18,2) NOT NULL DEFAULT 0,
  MODIFY COLUMN Stock_Minimo DECIMAL(18,2) NOT NULL DEFAULT 0,
  MODIFY COLUMN Obs TEXT NOT NULL DEFAULT '',
  MODIFY COLUMN Reservado_12 VARCHAR(255) NOT NULL DEFAULT '',
  MODIFY COLUMN Reservado_13 VARCHAR(255) NOT NULL DEFAULT '',
  MODIFY COLUMN Reservado_14 VARCHAR(255) NOT NULL DEFAULT '',
  MODIFY COLUMN Cod_Provedor VARCHAR(20) NOT NULL DEFAULT '0',
  MODIFY COLUMN Provedor VARCHAR(255) NOT NULL DEFAULT '',
  MODIFY COLUMN Reservado_17 VARCHAR(255) NOT NULL DEFAULT '',
  MODIFY COLUMN Reservado_18 VARCHAR(255) NOT NULL DEFAULT '',
  MODIFY COLUMN Reservado_19 VARCHAR(255) NOT NULL DEFAULT '',
  MODIFY COLUMN Reservado_20 VARCHAR(255) NOT NULL DEFAULT '',
  MODIFY COLUMN Reservado_21 VARCHAR(255) NOT NULL DEFAULT '',
  MODIFY COLUMN Reservado_22 VARCHAR(255) NOT NULL DEFAULT '',
  MODIFY COLUMN Reservado_23 VARCHAR(255) NOT NULL DEFAULT '',
  MODIFY COLUMN Reservado_24 VARCHAR(255) NOT NULL DEFAULT '',
  MODIFY COLUMN Reservado_25 VARCHAR(255) NOT NULL DEFAULT '',
  MODIFY COLUMN Reservado_26 VARCHAR(255) NOT NULL DEFAULT '',
  MODIFY COLUMN Reservado_27 VARCHAR(255) NOT NULL DEFAULT '',
  MODIFY COLUMN Reservado_28 VARCHAR(255) NOT NULL DEFAULT '',
  MODIFY COLUMN Reservado_29 VARCHAR(255) NOT NULL DEFAULT '',
  MODIFY COLUMN Reservado_30 VARCHAR(255) NOT NULL DEFAULT '',
  MODIFY COLUMN Reservado_31 VARCHAR(255) NOT NULL DEFAULT '',
  MODIFY COLUMN Reservado_32 VARCHAR(255) NOT NULL DEFAULT '',
  MODIFY COLUMN Reservado_33 VARCHAR(255) NOT NULL DEFAULT '',
  MODIFY COLUMN Autorizado CHAR(1) NOT NULL DEFAULT '0',
  ADD KEY IF NOT EXISTS idx_produtos_produto (Produto);

-- Clientes
SELECT CONCAT('db/adopt-existing.sql: table Clientes, ', (SELECT COUNT(*) FROM Clientes), ' rows: columns, types and keys')
  AS `the move`;
ALTER TABLE Clientes
  ADD COLUMN IF NOT EXISTS CI VARCHAR(30) NOT NULL DEFAULT '' AFTER Cod_Cliente,
  ADD COLUMN IF NOT EXISTS Ruc VARCHAR(30) NOT NULL DEFAULT '' AFTER CI,
  ADD COLUMN IF NOT EXISTS Nombre VARCHAR(255) NOT NULL DEFAULT '' AFTER Ruc,
  ADD COLUMN IF NOT EXISTS Sucursal VARCHAR(60) NOT NULL DEFAULT '' AFTER Nombre,
  ADD COLUMN IF NOT EXISTS Fantasia VARCHAR(255) NOT NULL DEFAULT '' AFTER Sucursal,
  ADD COLUMN IF NOT EXISTS Telefono VARCHAR(60) NOT NULL DEFAULT '' AFTER Fantasia,
  ADD COLUMN IF NOT EXISTS Direccion TEXT NOT NULL DEFAULT '' AFTER Telefono,
  ADD COLUMN IF NOT EXISTS Barrio VARCHAR(100) NOT NULL DEFAULT '' AFTER Direccion,
  ADD COLUMN IF NOT EXISTS Ciudad VARCHAR(100) NOT NULL DEFAULT '' AFTER Barrio,
  ADD COLUMN IF NOT EXISTS Observacion TEXT NOT NULL DEFAULT '' AFTER Ciudad,
  ADD COLUMN IF NOT EXISTS Ruc_Id VARCHAR(5) NOT NULL DEFAULT '' AFTER Observacion,
  ADD COLUMN IF NOT EXISTS Telefono_2 VARCHAR(60) NOT NULL DEFAULT '' AFTER Ruc_Id,
  ADD COLUMN IF NOT EXISTS Telefono_3 VARCHAR(60) NOT NULL DEFAULT '' AFTER Telefono_2,
  ADD COLUMN IF NOT EXISTS Email VARCHAR(255) NOT NULL DEFAULT '' AFTER Telefono_3,
  ADD COLUMN IF NOT EXISTS Firmante VARCHAR(255) NOT NULL DEFAULT '' AFTER Email,
  ADD COLUMN IF NOT EXISTS Referencia_Per_1 VARCHAR(255) NOT NULL DEFAULT '' AFTER Firmante,
  ADD COLUMN IF NOT EXISTS Referencia_Per_2 VARCHAR(255) NOT NULL DEFAULT '' AFTER Referencia_Per_1,
  ADD COLUMN IF NOT EXISTS Referencia_Per_1_Dato VARCHAR(255) NOT NULL DEFAULT '' AFTER Referencia_Per_2,
  ADD COLUMN IF NOT EXISTS Referencia_Per_2_Dato VARCHAR(255) NOT NULL DEFAULT '' AFTER Referencia_Per_1_Dato,
  ADD COLUMN IF NOT EXISTS Nacionalidad VARCHAR(60) NOT NULL DEFAULT '' AFTER Referencia_Per_2_Dato,
  ADD COLUMN IF NOT EXISTS Reservado_21 VARCHAR(255) NOT NULL DEFAULT '' AFTER Nacionalidad,
  ADD COLUMN IF NOT EXISTS Estado_Cliente CHAR(1) NOT NULL DEFAULT '0' AFTER Reservado_21,
  ADD COLUMN IF NOT EXISTS Reservado_23 VARCHAR(255) NOT NULL DEFAULT '' AFTER Estado_Cliente,
  ADD COLUMN IF NOT EXISTS Reservado_24 VARCHAR(255) NOT NULL DEFAULT '' AFTER Reservado_23,
  ADD COLUMN IF NOT EXISTS Referencia_Com_1 VARCHAR(255) NOT NULL DEFAULT '' AFTER Reservado_24,
  ADD COLUMN IF NOT EXISTS Referencia_Com_1_Dato VARCHAR(255) NOT NULL DEFAULT '' AFTER Referencia_Com_1,
  ADD COLUMN IF NOT EXISTS Referencia_Com_2 VARCHAR(255) NOT NULL DEFAULT '' AFTER Referencia_Com_1_Dato,
  ADD COLUMN IF NOT EXISTS Referencia_Com_2_Dato VARCHAR(255) NOT NULL DEFAULT '' AFTER Referencia_Com_2,
  ADD COLUMN IF NOT EXISTS Reservado_29 VARCHAR(255) NOT NULL DEFAULT '' AFTER Referencia_Com_2_Dato,
  ADD COLUMN IF NOT EXISTS Nascimiento DATE NULL DEFAULT NULL AFTER Reservado_29,
  ADD COLUMN IF NOT EXISTS Departamento VARCHAR(100) NOT NULL DEFAULT '' AFTER Nascimiento,
  ADD COLUMN IF NOT EXISTS Profesion VARCHAR(100) NOT NULL DEFAULT '' AFTER Departamento;
UPDATE Clientes SET
  CI = COALESCE(CI, ''),
  Ruc = COALESCE(Ruc, ''),
  Nombre = COALESCE(Nombre, ''),
  Sucursal = COALESCE(Sucursal, ''),
  Fantasia = COALESCE(Fantasia, ''),
  Telefono = COALESCE(Telefono, ''),
  Direccion = COALESCE(Direccion, ''),
  Barrio = COALESCE(Barrio, ''),
  Ciudad = COALESCE(Ciudad, ''),
  Observacion = COALESCE(Observacion, ''),
  Ruc_Id = COALESCE(Ruc_Id, ''),
  Telefono_2 = COALESCE(Telefono_2, ''),
  Telefono_3 = COALESCE(Telefono_3, ''),
  Email = COALESCE(Email, ''),
  Firmante = COALESCE(Firmante, ''),
  Referencia_Per_1 = COALESCE(Referencia_Per_1, ''),
  Referencia_Per_2 = COALESCE(Referencia_Per_2, ''),
  Referencia_Per_1_Dato = COALESCE(Referencia_Per_1_Dato, ''),
  Referencia_Per_2_Dato = COALESCE(Referencia_Per_2_Dato, ''),
  Nacionalidad = COALESCE(Nacionalidad, ''),
  Reservado_21 = COALESCE(Reservado_21, ''),
  Estado_Cliente = COALESCE(Estado_Cliente, '0'),
  Reservado_23 = COALESCE(Reservado_23, ''),
  Reservado_24 = COALESCE(Reservado_24, ''),
  Referencia_Com_1 = COALESCE(Referencia_Com_1, ''),
  Referencia_Com_1_Dato = COALESCE(Referencia_Com_1_Dato, ''),
  Referencia_Com_2 = COALESCE(Referencia_Com_2, ''),
  Referencia_Com_2_Dato = COALESCE(Referencia_Com_2_Dato, ''),
  Reservado_29 = COALESCE(Reservado_29, ''),
  Departamento = COALESCE(Departamento, ''),
  Profesion = COALESCE(Profesion, '');
ALTER TABLE Clientes
  MODIFY COLUMN CI VARCHAR(30) NOT NULL DEFAULT '',
  MODIFY COLUMN Ruc VARCHAR(30) NOT NULL DEFAULT '',
  MODIFY COLUMN Nombre VARCHAR(255) NOT NULL DEFAULT '',
  MODIFY COLUMN Sucursal VARCHAR(60) NOT NULL DEFAULT '',
  MODIFY COLUMN Fantasia VARCHAR(255) NOT NULL DEFAULT '',
  MODIFY COLUMN Telefono VARCHAR(60) NOT NULL DEFAULT '',
  MODIFY COLUMN Direccion TEXT NOT NULL DEFAULT '',
  MODIFY COLUMN Barrio VARCHAR(100) NOT NULL DEFAULT '',
  MODIFY COLUMN Ciudad VARCHAR(100) NOT NULL DEFAULT '',
  MODIFY COLUMN Observacion TEXT NOT NULL DEFAULT '',
  MODIFY COLUMN Ruc_Id VARCHAR(5) NOT NULL DEFAULT '',
  MODIFY COLUMN Telefono_2 VARCHAR(60) NOT NULL DEFAULT '',
  MODIFY COLUMN Telefono_3 VARCHAR(60) NOT NULL DEFAULT '',
  MODIFY COLUMN Email VARCHAR(255) NOT NULL DEFAULT '',
  MODIFY COLUMN Firmante VARCHAR(255) NOT NULL DEFAULT '',
  MODIFY COLUMN Referencia_Per_1 VARCHAR(255) NOT NULL DEFAULT '',
  MODIFY COLUMN Referencia_Per_2 VARCHAR(255) NOT NULL DEFAULT '',
  MODIFY COLUMN Referencia_Per_1_Dato VARCHAR(255) NOT NULL DEFAULT '',
  MODIFY COLUMN Referencia_Per_2_Dato VARCHAR(255) NOT NULL DEFAULT '',
  MODIFY COLUMN Nacionalidad VARCHAR(60) NOT NULL DEFAULT '',
  MODIFY COLUMN Reservado_21 VARCHAR(255) NOT NULL DEFAULT '',
  MODIFY COLUMN Estado_Cliente CHAR(1) NOT NULL DEFAULT '0',
  MODIFY COLUMN Reservado_23 VARCHAR(255) NOT NULL DEFAULT '',
  MODIFY COLUMN Reservado_24 VARCHAR(255) NOT NULL DEFAULT '',
  MODIFY COLUMN Referencia_Com_1 VARCHAR(255) NOT NULL DEFAULT '',
  MODIFY COLUMN Referencia_Com_1_Dato VARCHAR(255) NOT NULL DEFAULT '',
  MODIFY COLUMN Referencia_Com_2 VARCHAR(255) NOT NULL DEFAULT '',
  MODIFY COLUMN Referencia_Com_2_Dato VARCHAR(255) NOT NULL DEFAULT '',
  MODIFY COLUMN Reservado_29 VARCHAR(255) NOT NULL DEFAULT '',
  MODIFY COLUMN Nascimiento DATE NULL DEFAULT NULL,
  MODIFY COLUMN Departamento VARCHAR(100) NOT NULL DEFAULT '',
  MODIFY COLUMN Profesion VARCHAR(100) NOT NULL DEFAULT '',
  ADD KEY IF NOT EXISTS idx_clientes_ci (CI),
  ADD KEY IF NOT EXISTS idx_clientes_ruc (Ruc),
  ADD KEY IF NOT EXISTS idx_clientes_nombre (Nombre),
  ADD KEY IF NOT EXISTS idx_clientes_sucursal (Sucursal, Estado_Cliente);

-- proyectos
SELECT CONCAT('db/adopt-existing.sql: table proyectos, ', (SELECT COUNT(*) FROM proyectos), ' rows: columns, types and keys')
  AS `the move`;
ALTER TABLE proyectos
  ADD COLUMN IF NOT EXISTS Cod_Proyecto INT NOT NULL DEFAULT 0 AFTER Cod_Mov,
  ADD COLUMN IF NOT EXISTS Fecha_Ini_Proyecto DATE NULL DEFAULT NULL AFTER Cod_Proyecto,
  ADD COLUMN IF NOT EXISTS Cod_Cliente VARCHAR(20) NOT NULL DEFAULT '0' AFTER Fecha_Ini_Proyecto,
  ADD COLUMN IF NOT EXISTS Cliente VARCHAR(255) NOT NULL DEFAULT '' AFTER Cod_Cliente,
  ADD COLUMN IF NOT EXISTS Contacto VARCHAR(255) NOT NULL DEFAULT '' AFTER Cliente,
  ADD COLUMN IF NOT EXISTS Telefono VARCHAR(60) NOT NULL DEFAULT '' AFTER Contacto,
  ADD COLUMN IF NOT EXISTS Email VARCHAR(255) NOT NULL DEFAULT '' AFTER Telefono,
  ADD COLUMN IF NOT EXISTS Descripcion VARCHAR(255) NOT NULL DEFAULT '' AFTER Email,
  ADD COLUMN IF NOT EXISTS Cod_Proyectista VARCHAR(20) NOT NULL DEFAULT '0' AFTER Descripcion,
  ADD COLUMN IF NOT EXISTS PROYECTISTA VARCHAR(255) NOT NULL DEFAULT '' AFTER Cod_Proyectista,
  ADD COLUMN IF NOT EXISTS Estado VARCHAR(20) NOT NULL DEFAULT '' AFTER PROYECTISTA,
  ADD COLUMN IF NOT EXISTS Fecha_Modificado DATETIME NULL DEFAULT NULL AFTER Estado,
  ADD COLUMN IF NOT EXISTS Usuario_Modificado VARCHAR(60) NOT NULL DEFAULT '' AFTER Fecha_Modificado,
  ADD COLUMN IF NOT EXISTS Reservado_14 VARCHAR(255) NOT NULL DEFAULT '' AFTER Usuario_Modificado,
  ADD COLUMN IF NOT EXISTS Fecha_Contrato_Conf DATE NULL DEFAULT NULL AFTER Reservado_14,
  ADD COLUMN IF NOT EXISTS Sucursal VARCHAR(60) NOT NULL DEFAULT '' AFTER Fecha_Contrato_Conf,
  ADD COLUMN IF NOT EXISTS Moneda VARCHAR(5) NOT NULL DEFAULT '' AFTER Sucursal,
  ADD COLUMN IF NOT EXISTS Obs TEXT NOT NULL DEFAULT '' AFTER Moneda,
  ADD COLUMN IF NOT EXISTS Reservado_19 VARCHAR(255) NOT NULL DEFAULT '' AFTER Obs,
  ADD COLUMN IF NOT EXISTS Reservado_20 VARCHAR(255) NOT NULL DEFAULT '' AFTER Reservado_19,
  ADD COLUMN IF NOT EXISTS Conf_Habilitada CHAR(1) NOT NULL DEFAULT '0' AFTER Reservado_20,
  ADD COLUMN IF NOT EXISTS Cod_Conferente VARCHAR(20) NOT NULL DEFAULT '0' AFTER Conf_Habilitada,
  ADD COLUMN IF NOT EXISTS Fecha_Prevista DATE NULL DEFAULT NULL AFTER Cod_Conferente,
  ADD COLUMN IF NOT EXISTS Reservado_24 VARCHAR(255) NOT NULL DEFAULT '' AFTER Fecha_Prevista,
  ADD COLUMN IF NOT EXISTS Cod_Indicador VARCHAR(20) NOT NULL DEFAULT '0' AFTER Reservado_24,
  ADD COLUMN IF NOT EXISTS Indicador VARCHAR(255) NOT NULL DEFAULT '' AFTER Cod_Indicador,
  ADD COLUMN IF NOT EXISTS Comision_Indicador DECIMAL(18,2) NOT NULL DEFAULT 0 AFTER Indicador,
  ADD COLUMN IF NOT EXISTS Comision_Proyectista DECIMAL(18,2) NOT NULL DEFAULT 0 AFTER Comision_Indicador,
  ADD COLUMN IF NOT EXISTS Direccion_Entrega VARCHAR(255) NOT NULL DEFAULT '' AFTER Comision_Proyectista,
  ADD COLUMN IF NOT EXISTS Barrio_Entrega VARCHAR(100) NOT NULL DEFAULT '' AFTER Direccion_Entrega,
  ADD COLUMN IF NOT EXISTS Ciudad_Entrega VARCHAR(100) NOT NULL DEFAULT '' AFTER Barrio_Entrega,
  ADD COLUMN IF NOT EXISTS Departamento_Entrega VARCHAR(100) NOT NULL DEFAULT '' AFTER Ciudad_Entrega,
  ADD COLUMN IF NOT EXISTS Tipo_Contrato VARCHAR(20) NOT NULL DEFAULT '' AFTER Departamento_Entrega,
  ADD COLUMN IF NOT EXISTS Fecha_Contrato DATE NULL DEFAULT NULL AFTER Tipo_Contrato,
  ADD COLUMN IF NOT EXISTS Fecha_Aprovacion DATE NULL DEFAULT NULL AFTER Fecha_Contrato,
  ADD COLUMN IF NOT EXISTS Usuario_Aprovacion VARCHAR(60) NOT NULL DEFAULT '' AFTER Fecha_Aprovacion,
  ADD COLUMN IF NOT EXISTS Obs_Aprovacion TEXT NOT NULL DEFAULT '' AFTER Usuario_Aprovacion,
  ADD COLUMN IF NOT EXISTS Activo CHAR(1) NOT NULL DEFAULT '0' AFTER Obs_Aprovacion,
  ADD COLUMN IF NOT EXISTS ESTADO_CONF CHAR(1) NOT NULL DEFAULT '0' AFTER Activo;
UPDATE proyectos SET
  Cod_Proyecto = COALESCE(Cod_Proyecto, 0),
  Cod_Cliente = COALESCE(Cod_Cliente, '0'),
  Cliente = COALESCE(Cliente, ''),
  Contacto = COALESCE(Contacto, ''),
  Telefono = COALESCE(Telefono, ''),
  Email = COALESCE(Email, ''),
  Descripcion = COALESCE(Descripcion, ''),
  Cod_Proyectista = COALESCE(Cod_Proyectista, '0'),
  PROYECTISTA = COALESCE(PROYECTISTA, ''),
  Estado = COALESCE(Estado, ''),
  Usuario_Modificado = COALESCE(Usuario_Modificado, ''),
  Reservado_14 = COALESCE(Reservado_14, ''),
  Sucursal = COALESCE(Sucursal, ''),
  Moneda = COALESCE(Moneda, ''),
  Obs = COALESCE(Obs, ''),
  Reservado_19 = COALESCE(Reservado_19, ''),
  Reservado_20 = COALESCE(Reservado_20, ''),
  Conf_Habilitada = COALESCE(Conf_Habilitada, '0'),
  Cod_Conferente = COALESCE(Cod_Conferente, '0'),
  Reservado_24 = COALESCE(Reservado_24, ''),
  Cod_Indicador = COALESCE(Cod_Indicador, '0'),
  Indicador = COALESCE(Indicador, ''),
  Comision_Indicador = COALESCE(Comision_Indicador, 0),
  Comision_Proyectista = COALESCE(Comision_Proyectista, 0),
  Direccion_Entrega = COALESCE(Direccion_Entrega, ''),
  Barrio_Entrega = COALESCE(Barrio_Entrega, ''),
  Ciudad_Entrega = COALESCE(Ciudad_Entrega, ''),
  Departamento_Entrega = COALESCE(Departamento_Entrega, ''),
  Tipo_Contrato = COALESCE(Tipo_Contrato, ''),
  Usuario_Aprovacion = COALESCE(Usuario_Aprovacion, ''),
  Obs_Aprovacion = COALESCE(Obs_Aprovacion, ''),
  Activo = COALESCE(Activo, '0'),
  ESTADO_CONF = COALESCE(ESTADO_CONF, '0');
ALTER TABLE proyectos
  MODIFY COLUMN Cod_Proyecto INT NOT NULL DEFAULT 0,
  MODIFY COLUMN Fecha_Ini_Proyecto DATE NULL DEFAULT NULL,
  MODIFY COLUMN Cod_Cliente VARCHAR(20) NOT NULL DEFAULT '0',
  MODIFY COLUMN Cliente VARCHAR(255) NOT NULL DEFAULT '',
  MODIFY COLUMN Contacto VARCHAR(255) NOT NULL DEFAULT '',
  MODIFY COLUMN Telefono VARCHAR(60) NOT NULL DEFAULT '',
  MODIFY COLUMN Email VARCHAR(255) NOT NULL DEFAULT '',
  MODIFY COLUMN Descripcion VARCHAR(255) NOT NULL DEFAULT '',
  MODIFY COLUMN Cod_Proyectista VARCHAR(20) NOT NULL DEFAULT '0',
  MODIFY COLUMN PROYECTISTA VARCHAR(255) NOT NULL DEFAULT '',
  MODIFY COLUMN Estado VARCHAR(20) NOT NULL DEFAULT '',
  MODIFY COLUMN Fecha_Modificado DATETIME NULL DEFAULT NULL,
  MODIFY COLUMN Usuario_Modificado VARCHAR(60) NOT NULL DEFAULT '',
  MODIFY COLUMN Reservado_14 VARCHAR(255) NOT NULL DEFAULT '',
  MODIFY COLUMN Fecha_Contrato_Conf DATE NULL DEFAULT NULL,
  MODIFY COLUMN Sucursal VARCHAR(60) NOT NULL DEFAULT '',
  MODIFY COLUMN Moneda VARCHAR(5) NOT NULL DEFAULT '',
  MODIFY COLUMN Obs TEXT NOT NULL DEFAULT '',
  MODIFY COLUMN Reservado_19 VARCHAR(255) NOT NULL DEFAULT '',
  MODIFY COLUMN Reservado_20 VARCHAR(255) NOT NULL DEFAULT '',
  MODIFY COLUMN Conf_Habilitada CHAR(1) NOT NULL DEFAULT '0',
  MODIFY COLUMN Cod_Conferente VARCHAR(20) NOT NULL DEFAULT '0',
  MODIFY COLUMN Fecha_Prevista DATE NULL DEFAULT NULL,
  MODIFY COLUMN Reservado_24 VARCHAR(255) NOT NULL DEFAULT '',
  MODIFY COLUMN Cod_Indicador VARCHAR(20) NOT NULL DEFAULT '0',
  MODIFY COLUMN Indicador VARCHAR(255) NOT NULL DEFAULT '',
  MODIFY COLUMN Comision_Indicador DECIMAL(18,2) NOT NULL DEFAULT 0,
  MODIFY COLUMN Comision_Proyectista DECIMAL(18,2) NOT NULL DEFAULT 0,
  MODIFY COLUMN Direccion_Entrega VARCHAR(255) NOT NULL DEFAULT '',
  MODIFY COLUMN Barrio_Entrega VARCHAR(100) NOT NULL DEFAULT '',
  MODIFY COLUMN Ciudad_Entrega VARCHAR(100) NOT NULL DEFAULT '',
  MODIFY COLUMN Departamento_Entrega VARCHAR(100) NOT NULL DEFAULT '',
  MODIFY COLUMN Tipo_Contrato VARCHAR(20) NOT NULL DEFAULT '',
  MODIFY COLUMN Fecha_Contrato DATE NULL DEFAULT NULL,
  MODIFY COLUMN Fecha_Aprovacion DATE NULL DEFAULT NULL,
  MODIFY COLUMN Usuario_Aprovacion VARCHAR(60) NOT NULL DEFAULT '',
  MODIFY COLUMN Obs_Aprovacion TEXT NOT NULL DEFAULT '',
  MODIFY COLUMN Activo CHAR(1) NOT NULL DEFAULT '0',
  MODIFY COLUMN ESTADO_CONF CHAR(1) NOT NULL DEFAULT '0',
  ADD UNIQUE KEY IF NOT EXISTS idx_proyectos_numero (Cod_Proyecto),
  ADD KEY IF NOT EXISTS idx_proyectos_sucursal (Sucursal, Activo, Estado, Cod_Proyecto),
  ADD KEY IF NOT EXISTS idx_proyectos_cliente (Cod_Cliente),
  ADD KEY IF NOT EXISTS idx_proyectos_conf (ESTADO_CONF);

-- proyectos_presentaciones
SELECT CONCAT('db/adopt-existing.sql: table proyectos_presentaciones, ', (SELECT COUNT(*) FROM proyectos_presentaciones), ' rows: columns, types and keys')
  AS `the move`;
ALTER TABLE proyectos_presentaciones
  ADD COLUMN IF NOT EXISTS Cod_Proyecto INT NOT NULL DEFAULT 0 AFTER Cod_Ord,
  ADD COLUMN IF NOT EXISTS Fecha_Presentacion DATE NULL DEFAULT NULL AFTER Cod_Proyecto,
  ADD COLUMN IF NOT EXISTS Presentado_Por VARCHAR(255) NOT NULL DEFAULT '' AFTER Fecha_Presentacion,
  ADD COLUMN IF NOT EXISTS Detalles TEXT NOT NULL DEFAULT '' AFTER Presentado_Por,
  ADD COLUMN IF NOT EXISTS Usuario VARCHAR(60) NOT NULL DEFAULT '' AFTER Detalles;
UPDATE proyectos_presentaciones SET
  Cod_Proyecto = COALESCE(Cod_Proyecto, 0),
  Presentado_Por = COALESCE(Presentado_Por, ''),
  Detalles = COALESCE(Detalles, ''),
  Usuario = COALESCE(Usuario, '');
ALTER TABLE proyectos_presentaciones
  MODIFY COLUMN Cod_Proyecto INT NOT NULL DEFAULT 0,
  MODIFY COLUMN Fecha_Presentacion DATE NULL DEFAULT NULL,
  MODIFY COLUMN Presentado_Por VARCHAR(255) NOT NULL DEFAULT '',
  MODIFY COLUMN Detalles TEXT NOT NULL DEFAULT '',
  MODIFY COLUMN Usuario VARCHAR(60) NOT NULL DEFAULT '',
  ADD KEY IF NOT EXISTS idx_presentaciones_proyecto (Cod_Proyecto);

-- tipo_mueble_linea
SELECT CONCAT('db/adopt-existing.sql: table tipo_mueble_linea, ', (SELECT COUNT(*) FROM tipo_mueble_linea), ' rows: columns, types and keys')
  AS `the move`;
ALTER TABLE tipo_mueble_linea
  ADD COLUMN IF NOT EXISTS Descripcion VARCHAR(255) NOT NULL DEFAULT '' AFTER Cod_Linea;
UPDATE tipo_mueble_linea SET
  Descripcion = COALESCE(Descripcion, '');
ALTER TABLE tipo_mueble_linea
  MODIFY COLUMN Descripcion VARCHAR(255) NOT NULL DEFAULT '';

-- proyectos_itens
SELECT CONCAT('db/adopt-existing.sql: table proyectos_itens, ', (SELECT COUNT(*) FROM proyectos_itens), ' rows: columns, types and keys')
  AS `the move`;
ALTER TABLE proyectos_itens
  ADD COLUMN IF NOT EXISTS Cod_Proyecto INT NOT NULL DEFAULT 0 AFTER Cod_Ord,
  ADD COLUMN IF NOT EXISTS TIPO CHAR(1) NOT NULL DEFAULT '0' AFTER Cod_Proyecto,
  ADD COLUMN IF NOT EXISTS Orden_Produto VARCHAR(20) NOT NULL DEFAULT '' AFTER TIPO,
  ADD COLUMN IF NOT EXISTS AMBIENTE VARCHAR(255) NOT NULL DEFAULT '' AFTER Orden_Produto,
  ADD COLUMN IF NOT EXISTS LINEA VARCHAR(255) NOT NULL DEFAULT '' AFTER AMBIENTE,
  ADD COLUMN IF NOT EXISTS Cuerpo VARCHAR(500) NOT NULL DEFAULT '' AFTER LINEA,
  ADD COLUMN IF NOT EXISTS Puerta VARCHAR(500) NOT NULL DEFAULT '' AFTER Cuerpo,
  ADD COLUMN IF NOT EXISTS Complemento VARCHAR(500) NOT NULL DEFAULT '' AFTER Puerta,
  ADD COLUMN IF NOT EXISTS Tirador VARCHAR(500) NOT NULL DEFAULT '' AFTER Complemento,
  ADD COLUMN IF NOT EXISTS Accesorios TEXT NOT NULL DEFAULT '' AFTER Tirador,
  ADD COLUMN IF NOT EXISTS Obs TEXT NOT NULL DEFAULT '' AFTER Accesorios,
  ADD COLUMN IF NOT EXISTS Plazo_entrega VARCHAR(20) NOT NULL DEFAULT '' AFTER Obs,
  ADD COLUMN IF NOT EXISTS CANT DECIMAL(18,2) NOT NULL DEFAULT 0 AFTER Plazo_entrega,
  ADD COLUMN IF NOT EXISTS Precio_Unit DECIMAL(18,2) NOT NULL DEFAULT 0 AFTER CANT,
  ADD COLUMN IF NOT EXISTS Valor_total DECIMAL(18,2) NOT NULL DEFAULT 0 AFTER Precio_Unit,
  ADD COLUMN IF NOT EXISTS Cod_Iten INT NOT NULL DEFAULT 0 AFTER Valor_total,
  ADD COLUMN IF NOT EXISTS Fecha_Registro DATETIME NULL DEFAULT NULL AFTER Cod_Iten,
  ADD COLUMN IF NOT EXISTS Usuario VARCHAR(60) NOT NULL DEFAULT '' AFTER Fecha_Registro,
  ADD COLUMN IF NOT EXISTS Reservado_19 VARCHAR(255) NOT NULL DEFAULT '' AFTER Usuario,
  ADD COLUMN IF NOT EXISTS Habilitado CHAR(1) NOT NULL DEFAULT '0' AFTER Reservado_19,
  ADD COLUMN IF NOT EXISTS Total_XML DECIMAL(18,2) NOT NULL DEFAULT 0 AFTER Habilitado,
  ADD COLUMN IF NOT EXISTS Descuento INT NOT NULL DEFAULT 0 AFTER Total_XML,
  ADD COLUMN IF NOT EXISTS Reservado_23 VARCHAR(255) NOT NULL DEFAULT '' AFTER Descuento,
  ADD COLUMN IF NOT EXISTS Estado_Conf CHAR(1) NOT NULL DEFAULT '0' AFTER Reservado_23;
UPDATE proyectos_itens SET
  Cod_Proyecto = COALESCE(Cod_Proyecto, 0),
  TIPO = COALESCE(TIPO, '0'),
  Orden_Produto = COALESCE(Orden_Produto, ''),
  AMBIENTE = COALESCE(AMBIENTE, ''),
  LINEA = COALESCE(LINEA, ''),
  Cuerpo = COALESCE(Cuerpo, ''),
  Puerta = COALESCE(Puerta, ''),
  Complemento = COALESCE(Complemento, ''),
  Tirador = COALESCE(Tirador, ''),
  Accesorios = COALESCE(Accesorios, ''),
  Obs = COALESCE(Obs, ''),
  Plazo_entrega = COALESCE(Plazo_entrega, ''),
  CANT = COALESCE(CANT, 0),
  Precio_Unit = COALESCE(Precio_Unit, 0),
  Valor_total = COALESCE(Valor_total, 0),
  Cod_Iten = COALESCE(Cod_Iten, 0),
  Usuario = COALESCE(Usuario, ''),
  Reservado_19 = COALESCE(Reservado_19, ''),
  Habilitado = COALESCE(Habilitado, '0'),
  Total_XML = COALESCE(Total_XML, 0),
  Descuento = COALESCE(Descuento, 0),
  Reservado_23 = COALESCE(Reservado_23, ''),
  Estado_Conf = COALESCE(Estado_Conf, '0');
ALTER TABLE proyectos_itens
  MODIFY COLUMN Cod_Proyecto INT NOT NULL DEFAULT 0,
  MODIFY COLUMN TIPO CHAR(1) NOT NULL DEFAULT '0',
  MODIFY COLUMN Orden_Produto VARCHAR(20) NOT NULL DEFAULT '',
  MODIFY COLUMN AMBIENTE VARCHAR(255) NOT NULL DEFAULT '',
  MODIFY COLUMN LINEA VARCHAR(255) NOT NULL DEFAULT '',
  MODIFY COLUMN Cuerpo VARCHAR(500) NOT NULL DEFAULT '',
  MODIFY COLUMN Puerta VARCHAR(500) NOT NULL DEFAULT '',
  MODIFY COLUMN Complemento VARCHAR(500) NOT NULL DEFAULT '',
  MODIFY COLUMN Tirador VARCHAR(500) NOT NULL DEFAULT '',
  MODIFY COLUMN Accesorios TEXT NOT NULL DEFAULT '',
  MODIFY COLUMN Obs TEXT NOT NULL DEFAULT '',
  MODIFY COLUMN Plazo_entrega VARCHAR(20) NOT NULL DEFAULT '',
  MODIFY COLUMN CANT DECIMAL(18,2) NOT NULL DEFAULT 0,
  MODIFY COLUMN Precio_Unit DECIMAL(18,2) NOT NULL DEFAULT 0,
  MODIFY COLUMN Valor_total DECIMAL(18,2) NOT NULL DEFAULT 0,
  MODIFY COLUMN Cod_Iten INT NOT NULL DEFAULT 0,
  MODIFY COLUMN Fecha_Registro DATETIME NULL DEFAULT NULL,
  MODIFY COLUMN Usuario VARCHAR(60) NOT NULL DEFAULT '',
  MODIFY COLUMN Reservado_19 VARCHAR(255) NOT NULL DEFAULT '',
  MODIFY COLUMN Habilitado CHAR(1) NOT NULL DEFAULT '0',
  MODIFY COLUMN Total_XML DECIMAL(18,2) NOT NULL DEFAULT 0,
  MODIFY COLUMN Descuento INT NOT NULL DEFAULT 0,
  MODIFY COLUMN Reservado_23 VARCHAR(255) NOT NULL DEFAULT '',
  MODIFY COLUMN Estado_Conf CHAR(1) NOT NULL DEFAULT '0',
  ADD KEY IF NOT EXISTS idx_itens_proyecto (Cod_Proyecto, Cod_Iten),
  ADD KEY IF NOT EXISTS idx_itens_orden (Cod_Proyecto, Orden_Produto);

-- proyectos_reservas
SELECT CONCAT('db/adopt-existing.sql: table proyectos_reservas, ', (SELECT COUNT(*) FROM proyectos_reservas), ' rows: columns, types and keys')
  AS `the move`;
ALTER TABLE proyectos_reservas
  ADD COLUMN IF NOT EXISTS Produto VARCHAR(255) NOT NULL DEFAULT '' AFTER Cod_Mov,
  ADD COLUMN IF NOT EXISTS Cantidad DECIMAL(18,2) NOT NULL DEFAULT 0 AFTER Produto,
  ADD COLUMN IF NOT EXISTS Precio DECIMAL(18,2) NOT NULL DEFAULT 0 AFTER Cantidad,
  ADD COLUMN IF NOT EXISTS Total DECIMAL(18,2) NOT NULL DEFAULT 0 AFTER Precio,
  ADD COLUMN IF NOT EXISTS Cod_proyecto INT NOT NULL DEFAULT 0 AFTER Total,
  ADD COLUMN IF NOT EXISTS Cod_Proveedor VARCHAR(20) NOT NULL DEFAULT '0' AFTER Cod_proyecto,
  ADD COLUMN IF NOT EXISTS Cod_Ambiente INT NOT NULL DEFAULT 0 AFTER Cod_Proveedor,
  ADD COLUMN IF NOT EXISTS Reservado_8 VARCHAR(255) NOT NULL DEFAULT '' AFTER Cod_Ambiente,
  ADD COLUMN IF NOT EXISTS Usuario VARCHAR(60) NOT NULL DEFAULT '' AFTER Reservado_8,
  ADD COLUMN IF NOT EXISTS Reservado_10 VARCHAR(255) NOT NULL DEFAULT '' AFTER Usuario,
  ADD COLUMN IF NOT EXISTS Proveedor VARCHAR(255) NOT NULL DEFAULT '' AFTER Reservado_10,
  ADD COLUMN IF NOT EXISTS Comisiona CHAR(1) NOT NULL DEFAULT '0' AFTER Proveedor;
UPDATE proyectos_reservas SET
  Produto = COALESCE(Produto, ''),
  Cantidad = COALESCE(Cantidad, 0),
  Precio = COALESCE(Precio, 0),
  Total = COALESCE(Total, 0),
  Cod_proyecto = COALESCE(Cod_proyecto, 0),
  Cod_Proveedor = COALESCE(Cod_Proveedor, '0'),
  Cod_Ambiente = COALESCE(Cod_Ambiente, 0),
  Reservado_8 = COALESCE(Reservado_8, ''),
  Usuario = COALESCE(Usuario, ''),
  Reservado_10 = COALESCE(Reservado_10, ''),
  Proveedor = COALESCE(Proveedor, ''),
  Comisiona = COALESCE(Comisiona, '0');
ALTER TABLE proyectos_reservas
  MODIFY COLUMN Produto VARCHAR(255) NOT NULL DEFAULT '',
  MODIFY COLUMN Cantidad DECIMAL(18,2) NOT NULL DEFAULT 0,
  MODIFY COLUMN Precio DECIMAL(18,2) NOT NULL DEFAULT 0,
  MODIFY COLUMN Total DECIMAL(18,2) NOT NULL DEFAULT 0,
  MODIFY COLUMN Cod_proyecto INT NOT NULL DEFAULT 0,
  MODIFY COLUMN Cod_Proveedor VARCHAR(20) NOT NULL DEFAULT '0',
  MODIFY COLUMN Cod_Ambiente INT NOT NULL DEFAULT 0,
  MODIFY COLUMN Reservado_8 VARCHAR(255) NOT NULL DEFAULT '',
  MODIFY COLUMN Usuario VARCHAR(60) NOT NULL DEFAULT '',
  MODIFY COLUMN Reservado_10 VARCHAR(255) NOT NULL DEFAULT '',
  MODIFY COLUMN Proveedor VARCHAR(255) NOT NULL DEFAULT '',
  MODIFY COLUMN Comisiona CHAR(1) NOT NULL DEFAULT '0',
  ADD KEY IF NOT EXISTS idx_reservas_ambiente (Cod_proyecto, Cod_Ambiente);

-- proyectos_forma_pago
SELECT CONCAT('db/adopt-existing.sql: table proyectos_forma_pago, ', (SELECT COUNT(*) FROM proyectos_forma_pago), ' rows: columns, types and keys')
  AS `the move`;
ALTER TABLE proyectos_forma_pago
  ADD COLUMN IF NOT EXISTS Cod_Proyecto INT NOT NULL DEFAULT 0 AFTER Cod_Mov,
  ADD COLUMN IF NOT EXISTS Cod_Forma_pago INT NOT NULL DEFAULT 0 AFTER Cod_Proyecto,
  ADD COLUMN IF NOT EXISTS Porcentaje_Entrada DECIMAL(18,2) NOT NULL DEFAULT 0 AFTER Cod_Forma_pago,
  ADD COLUMN IF NOT EXISTS Cantidad_Cuotas INT NOT NULL DEFAULT 0 AFTER Porcentaje_Entrada,
  ADD COLUMN IF NOT EXISTS Fecha_Plan DATE NULL DEFAULT NULL AFTER Cantidad_Cuotas,
  ADD COLUMN IF NOT EXISTS Columna INT NOT NULL DEFAULT 0 AFTER Fecha_Plan,
  ADD COLUMN IF NOT EXISTS Porcentaje VARCHAR(20) NOT NULL DEFAULT '' AFTER Columna,
  ADD COLUMN IF NOT EXISTS Valor DECIMAL(18,2) NOT NULL DEFAULT 0 AFTER Porcentaje,
  ADD COLUMN IF NOT EXISTS Vencimiento DATE NULL DEFAULT NULL AFTER Valor,
  ADD COLUMN IF NOT EXISTS Fecha_Registro DATETIME NULL DEFAULT NULL AFTER Vencimiento,
  ADD COLUMN IF NOT EXISTS Usuario VARCHAR(60) NOT NULL DEFAULT '' AFTER Fecha_Registro;
UPDATE proyectos_forma_pago SET
  Cod_Proyecto = COALESCE(Cod_Proyecto, 0),
  Cod_Forma_pago = COALESCE(Cod_Forma_pago, 0),
  Porcentaje_Entrada = COALESCE(Porcentaje_Entrada, 0),
  Cantidad_Cuotas = COALESCE(Cantidad_Cuotas, 0),
  Columna = COALESCE(Columna, 0),
  Porcentaje = COALESCE(Porcentaje, ''),
  Valor = COALESCE(Valor, 0),
  Usuario = COALESCE(Usuario, '');
ALTER TABLE proyectos_forma_pago
  MODIFY COLUMN Cod_Proyecto INT NOT NULL DEFAULT 0,
  MODIFY COLUMN Cod_Forma_pago INT NOT NULL DEFAULT 0,
  MODIFY COLUMN Porcentaje_Entrada DECIMAL(18,2) NOT NULL DEFAULT 0,
  MODIFY COLUMN Cantidad_Cuotas INT NOT NULL DEFAULT 0,
  MODIFY COLUMN Fecha_Plan DATE NULL DEFAULT NULL,
  MODIFY COLUMN Columna INT NOT NULL DEFAULT 0,
  MODIFY COLUMN Porcentaje VARCHAR(20) NOT NULL DEFAULT '',
  MODIFY COLUMN Valor DECIMAL(18,2) NOT NULL DEFAULT 0,
  MODIFY COLUMN Vencimiento DATE NULL DEFAULT NULL,
  MODIFY COLUMN Fecha_Registro DATETIME NULL DEFAULT NULL,
  MODIFY COLUMN Usuario VARCHAR(60) NOT NULL DEFAULT '',
  ADD KEY IF NOT EXISTS idx_forma_pago_proyecto (Cod_Proyecto, Cod_Forma_pago);

-- lista_produtos_xml
SELECT CONCAT('db/adopt-existing.sql: table lista_produtos_xml, ', (SELECT COUNT(*) FROM lista_produtos_xml), ' rows: columns, types and keys')
  AS `the move`;
ALTER TABLE lista_produtos_xml
  ADD COLUMN IF NOT EXISTS Cod_Ambiente INT NOT NULL DEFAULT 0 AFTER Cod,
  ADD COLUMN IF NOT EXISTS Cod_Proyecto INT NOT NULL DEFAULT 0 AFTER Cod_Ambiente,
  ADD COLUMN IF NOT EXISTS Cod_Modif_Iten VARCHAR(20) NOT NULL DEFAULT '0' AFTER Cod_Proyecto,
  ADD COLUMN IF NOT EXISTS Cod_Ord_xml INT NOT NULL DEFAULT 0 AFTER Cod_Modif_Iten,
  ADD COLUMN IF NOT EXISTS GRUPO VARCHAR(255) NOT NULL DEFAULT '' AFTER Cod_Ord_xml,
  ADD COLUMN IF NOT EXISTS FAMILIA VARCHAR(255) NOT NULL DEFAULT '' AFTER GRUPO,
  ADD COLUMN IF NOT EXISTS REFERENCIA VARCHAR(255) NOT NULL DEFAULT '' AFTER FAMILIA,
  ADD COLUMN IF NOT EXISTS CANTIDAD VARCHAR(60) NOT NULL DEFAULT '' AFTER REFERENCIA,
  ADD COLUMN IF NOT EXISTS DESCRIPCION VARCHAR(500) NOT NULL DEFAULT '' AFTER CANTIDAD,
  ADD COLUMN IF NOT EXISTS Depth VARCHAR(60) NOT NULL DEFAULT '' AFTER DESCRIPCION,
  ADD COLUMN IF NOT EXISTS Height VARCHAR(60) NOT NULL DEFAULT '' AFTER Depth,
  ADD COLUMN IF NOT EXISTS Width VARCHAR(60) NOT NULL DEFAULT '' AFTER Height,
  ADD COLUMN IF NOT EXISTS PRECIO DECIMAL(18,4) NOT NULL DEFAULT 0 AFTER Width,
  ADD COLUMN IF NOT EXISTS USUARIO VARCHAR(60) NOT NULL DEFAULT '' AFTER PRECIO,
  ADD COLUMN IF NOT EXISTS Fecha_Registro DATETIME NULL DEFAULT NULL AFTER USUARIO;
UPDATE lista_produtos_xml SET
  Cod_Ambiente = COALESCE(Cod_Ambiente, 0),
  Cod_Proyecto = COALESCE(Cod_Proyecto, 0),
  Cod_Modif_Iten = COALESCE(Cod_Modif_Iten, '0'),
  Cod_Ord_xml = COALESCE(Cod_Ord_xml, 0),
  GRUPO = COALESCE(GRUPO, ''),
  FAMILIA = COALESCE(FAMILIA, ''),
  REFERENCIA = COALESCE(REFERENCIA, ''),
  CANTIDAD = COALESCE(CANTIDAD, ''),
  DESCRIPCION = COALESCE(DESCRIPCION, ''),
  Depth = COALESCE(Depth, ''),
  Height = COALESCE(Height, ''),
  Width = COALESCE(Width, ''),
  PRECIO = COALESCE(PRECIO, 0),
  USUARIO = COALESCE(USUARIO, '');
ALTER TABLE lista_produtos_xml
  MODIFY COLUMN Cod_Ambiente INT NOT NULL DEFAULT 0,
  MODIFY COLUMN Cod_Proyecto INT NOT NULL DEFAULT 0,
  MODIFY COLUMN Cod_Modif_Iten VARCHAR(20) NOT NULL DEFAULT '0',
  MODIFY COLUMN Cod_Ord_xml INT NOT NULL DEFAULT 0,
  MODIFY COLUMN GRUPO VARCHAR(255) NOT NULL DEFAULT '',
  MODIFY COLUMN FAMILIA VARCHAR(255) NOT NULL DEFAULT '',
  MODIFY COLUMN REFERENCIA VARCHAR(255) NOT NULL DEFAULT '',
  MODIFY COLUMN CANTIDAD VARCHAR(60) NOT NULL DEFAULT '',
  MODIFY COLUMN DESCRIPCION VARCHAR(500) NOT NULL DEFAULT '',
  MODIFY COLUMN Depth VARCHAR(60) NOT NULL DEFAULT '',
  MODIFY COLUMN Height VARCHAR(60) NOT NULL DEFAULT '',
  MODIFY COLUMN Width VARCHAR(60) NOT NULL DEFAULT '',
  MODIFY COLUMN PRECIO DECIMAL(18,4) NOT NULL DEFAULT 0,
  MODIFY COLUMN USUARIO VARCHAR(60) NOT NULL DEFAULT '',
  MODIFY COLUMN Fecha_Registro DATETIME NULL DEFAULT NULL,
  ADD KEY IF NOT EXISTS idx_xml_upload (Cod_Proyecto, Cod_Ambiente, Cod_Ord_xml);

-- auditoria_control_impresion_contratos
SELECT CONCAT('db/adopt-existing.sql: table auditoria_control_impresion_contratos, ', (SELECT COUNT(*) FROM auditoria_control_impresion_contratos), ' rows: columns, types and keys')
  AS `the move`;
ALTER TABLE auditoria_control_impresion_contratos
  ADD COLUMN IF NOT EXISTS cod_imp INT NOT NULL DEFAULT 0 AFTER Cod_Mov,
  ADD COLUMN IF NOT EXISTS Usuario VARCHAR(60) NOT NULL DEFAULT '' AFTER cod_imp,
  ADD COLUMN IF NOT EXISTS Fecha_Contrato DATE NULL DEFAULT NULL AFTER Usuario,
  ADD COLUMN IF NOT EXISTS Fecha_Impresion DATETIME NULL DEFAULT NULL AFTER Fecha_Contrato,
  ADD COLUMN IF NOT EXISTS Cod_Proyecto INT NOT NULL DEFAULT 0 AFTER Fecha_Impresion,
  ADD COLUMN IF NOT EXISTS Cod_Iten INT NOT NULL DEFAULT 0 AFTER Cod_Proyecto,
  ADD COLUMN IF NOT EXISTS Cod_Ord INT NOT NULL DEFAULT 0 AFTER Cod_Iten,
  ADD COLUMN IF NOT EXISTS Tipo_Impresion CHAR(1) NOT NULL DEFAULT '0' AFTER Cod_Ord;
UPDATE auditoria_control_impresion_contratos SET
  cod_imp = COALESCE(cod_imp, 0),
  Usuario = COALESCE(Usuario, ''),
  Cod_Proyecto = COALESCE(Cod_Proyecto, 0),
  Cod_Iten = COALESCE(Cod_Iten, 0),
  Cod_Ord = COALESCE(Cod_Ord, 0),
  Tipo_Impresion = COALESCE(Tipo_Impresion, '0');
ALTER TABLE auditoria_control_impresion_contratos
  MODIFY COLUMN cod_imp INT NOT NULL DEFAULT 0,
  MODIFY COLUMN Usuario VARCHAR(60) NOT NULL DEFAULT '',
  MODIFY COLUMN Fecha_Contrato DATE NULL DEFAULT NULL,
  MODIFY COLUMN Fecha_Impresion DATETIME NULL DEFAULT NULL,
  MODIFY COLUMN Cod_Proyecto INT NOT NULL DEFAULT 0,
  MODIFY COLUMN Cod_Iten INT NOT NULL DEFAULT 0,
  MODIFY COLUMN Cod_Ord INT NOT NULL DEFAULT 0,
  MODIFY COLUMN Tipo_Impresion CHAR(1) NOT NULL DEFAULT '0',
  ADD KEY IF NOT EXISTS idx_auditoria_proyecto (Cod_Proyecto, cod_imp);

-- orden_compra
SELECT CONCAT('db/adopt-existing.sql: table orden_compra, ', (SELECT COUNT(*) FROM orden_compra), ' rows: columns, types and keys')
  AS `the move`;
ALTER TABLE orden_compra
  ADD COLUMN IF NOT EXISTS Sucursal VARCHAR(60) NOT NULL DEFAULT '' AFTER Cod_Mov_Orden,
  ADD COLUMN IF NOT EXISTS Fecha_Orden DATE NULL DEFAULT NULL AFTER Sucursal,
  ADD COLUMN IF NOT EXISTS Cod_Provedor VARCHAR(20) NOT NULL DEFAULT '0' AFTER Fecha_Orden,
  ADD COLUMN IF NOT EXISTS Proveedor VARCHAR(255) NOT NULL DEFAULT '' AFTER Cod_Provedor,
  ADD COLUMN IF NOT EXISTS Obs TEXT NOT NULL DEFAULT '' AFTER Proveedor,
  ADD COLUMN IF NOT EXISTS Telefone VARCHAR(60) NOT NULL DEFAULT '' AFTER Obs,
  ADD COLUMN IF NOT EXISTS Fecha_Factura DATE NULL DEFAULT NULL AFTER Telefone,
  ADD COLUMN IF NOT EXISTS Nro_Factura VARCHAR(60) NOT NULL DEFAULT '' AFTER Fecha_Factura,
  ADD COLUMN IF NOT EXISTS Estado CHAR(1) NOT NULL DEFAULT '0' AFTER Nro_Factura,
  ADD COLUMN IF NOT EXISTS USUARIO VARCHAR(60) NOT NULL DEFAULT '' AFTER Estado,
  ADD COLUMN IF NOT EXISTS Lanz_Gasto INT NOT NULL DEFAULT 0 AFTER USUARIO,
  ADD COLUMN IF NOT EXISTS Valor_Abastecido DECIMAL(18,2) NOT NULL DEFAULT 0 AFTER Lanz_Gasto,
  ADD COLUMN IF NOT EXISTS Cod_Responsable VARCHAR(20) NOT NULL DEFAULT '0' AFTER Valor_Abastecido,
  ADD COLUMN IF NOT EXISTS Responsable VARCHAR(255) NOT NULL DEFAULT '' AFTER Cod_Responsable;
UPDATE orden_compra SET
  Sucursal = COALESCE(Sucursal, ''),
  Cod_Provedor = COALESCE(Cod_Provedor, '0'),
  Proveedor = COALESCE(Proveedor, ''),
  Obs = COALESCE(Obs, ''),
  Telefone = COALESCE(Telefone, ''),
  Nro_Factura = COALESCE(Nro_Factura, ''),
  Estado = COALESCE(Estado, '0'),
  USUARIO = COALESCE(USUARIO, ''),
  Lanz_Gasto = COALESCE(Lanz_Gasto, 0),
  Valor_Abastecido = COALESCE(Valor_Abastecido, 0),
  Cod_Responsable = COALESCE(Cod_Responsable, '0'),
  Responsable = COALESCE(Responsable, '');
ALTER TABLE orden_compra
  MODIFY COLUMN Sucursal VARCHAR(60) NOT NULL DEFAULT '',
  MODIFY COLUMN Fecha_Orden DATE NULL DEFAULT NULL,
  MODIFY COLUMN Cod_Provedor VARCHAR(20) NOT NULL DEFAULT '0',
  MODIFY COLUMN Proveedor VARCHAR(255) NOT NULL DEFAULT '',
  MODIFY COLUMN Obs TEXT NOT NULL DEFAULT '',
  MODIFY COLUMN Telefone VARCHAR(60) NOT NULL DEFAULT '',
  MODIFY COLUMN Fecha_Factura DATE NULL DEFAULT NULL,
  MODIFY COLUMN Nro_Factura VARCHAR(60) NOT NULL DEFAULT '',
  MODIFY COLUMN Estado CHAR(1) NOT NULL DEFAULT '0',
  MODIFY COLUMN USUARIO VARCHAR(60) NOT NULL DEFAULT '',
  MODIFY COLUMN Lanz_Gasto INT NOT NULL DEFAULT 0,
  MODIFY COLUMN Valor_Abastecido DECIMAL(18,2) NOT NULL DEFAULT 0,
  MODIFY COLUMN Cod_Responsable VARCHAR(20) NOT NULL DEFAULT '0',
  MODIFY COLUMN Responsable VARCHAR(255) NOT NULL DEFAULT '',
  ADD KEY IF NOT EXISTS idx_orden_compra_sucursal (Sucursal, Estado),
  ADD KEY IF NOT EXISTS idx_orden_compra_lanz (Lanz_Gasto);

-- orden_compra_itens
SELECT CONCAT('db/adopt-existing.sql: table orden_compra_itens, ', (SELECT COUNT(*) FROM orden_compra_itens), ' rows: columns, types and keys')
  AS `the move`;
ALTER TABLE orden_compra_itens
  ADD COLUMN IF NOT EXISTS Cod_Orden INT NOT NULL DEFAULT 0 AFTER Cod_Mov,
  ADD COLUMN IF NOT EXISTS Cod_Produto VARCHAR(20) NOT NULL DEFAULT '' AFTER Cod_Orden,
  ADD COLUMN IF NOT EXISTS Produto VARCHAR(255) NOT NULL DEFAULT '' AFTER Cod_Produto,
  ADD COLUMN IF NOT EXISTS Cantidad DECIMAL(18,2) NOT NULL DEFAULT 0 AFTER Produto,
  ADD COLUMN IF NOT EXISTS Precio DECIMAL(18,2) NOT NULL DEFAULT 0 AFTER Cantidad,
  ADD COLUMN IF NOT EXISTS Total DECIMAL(18,2) NOT NULL DEFAULT 0 AFTER Precio,
  ADD COLUMN IF NOT EXISTS Cod_proyecto VARCHAR(20) NOT NULL DEFAULT '' AFTER Total,
  ADD COLUMN IF NOT EXISTS Proyecto VARCHAR(255) NOT NULL DEFAULT '' AFTER Cod_proyecto,
  ADD COLUMN IF NOT EXISTS Cod_Cliente VARCHAR(20) NOT NULL DEFAULT '' AFTER Proyecto,
  ADD COLUMN IF NOT EXISTS Cliente VARCHAR(255) NOT NULL DEFAULT '' AFTER Cod_Cliente;
UPDATE orden_compra_itens SET
  Cod_Orden = COALESCE(Cod_Orden, 0),
  Cod_Produto = COALESCE(Cod_Produto, ''),
  Produto = COALESCE(Produto, ''),
  Cantidad = COALESCE(Cantidad, 0),
  Precio = COALESCE(Precio, 0),
  Total = COALESCE(Total, 0),
  Cod_proyecto = COALESCE(Cod_proyecto, ''),
  Proyecto = COALESCE(Proyecto, ''),
  Cod_Cliente = COALESCE(Cod_Cliente, ''),
  Cliente = COALESCE(Cliente, '');
ALTER TABLE orden_compra_itens
  MODIFY COLUMN Cod_Orden INT NOT NULL DEFAULT 0,
  MODIFY COLUMN Cod_Produto VARCHAR(20) NOT NULL DEFAULT '',
  MODIFY COLUMN Produto VARCHAR(255) NOT NULL DEFAULT '',
  MODIFY COLUMN Cantidad DECIMAL(18,2) NOT NULL DEFAULT 0,
  MODIFY COLUMN Precio DECIMAL(18,2) NOT NULL DEFAULT 0,
  MODIFY COLUMN Total DECIMAL(18,2) NOT NULL DEFAULT 0,
  MODIFY COLUMN Cod_proyecto VARCHAR(20) NOT NULL DEFAULT '',
  MODIFY COLUMN Proyecto VARCHAR(255) NOT NULL DEFAULT '',
  MODIFY COLUMN Cod_Cliente VARCHAR(20) NOT NULL DEFAULT '',
  MODIFY COLUMN Cliente VARCHAR(255) NOT NULL DEFAULT '',
  ADD KEY IF NOT EXISTS idx_orden_itens_orden (Cod_Orden, Cod_proyecto),
  ADD KEY IF NOT EXISTS idx_orden_itens_produto (Cod_Produto);

-- control_viaticos
SELECT CONCAT('db/adopt-existing.sql: table control_viaticos, ', (SELECT COUNT(*) FROM control_viaticos), ' rows: columns, types and keys')
  AS `the move`;
ALTER TABLE control_viaticos
  ADD COLUMN IF NOT EXISTS Sucursal VARCHAR(60) NOT NULL DEFAULT '' AFTER Cod_Mov_Viatico,
  ADD COLUMN IF NOT EXISTS Fecha_Viatico DATETIME NULL DEFAULT NULL AFTER Sucursal,
  ADD COLUMN IF NOT EXISTS Cod_Caja VARCHAR(20) NOT NULL DEFAULT '0' AFTER Fecha_Viatico,
  ADD COLUMN IF NOT EXISTS CAJA VARCHAR(255) NOT NULL DEFAULT '' AFTER Cod_Caja,
  ADD COLUMN IF NOT EXISTS VALOR DECIMAL(18,2) NOT NULL DEFAULT 0 AFTER CAJA,
  ADD COLUMN IF NOT EXISTS MONEDA VARCHAR(5) NOT NULL DEFAULT '' AFTER VALOR,
  ADD COLUMN IF NOT EXISTS OBS TEXT NOT NULL DEFAULT '' AFTER MONEDA,
  ADD COLUMN IF NOT EXISTS Fecha_Cierre DATETIME NULL DEFAULT NULL AFTER OBS,
  ADD COLUMN IF NOT EXISTS Reservado_9 VARCHAR(255) NOT NULL DEFAULT '' AFTER Fecha_Cierre,
  ADD COLUMN IF NOT EXISTS ESTADO CHAR(1) NOT NULL DEFAULT '0' AFTER Reservado_9,
  ADD COLUMN IF NOT EXISTS USUARIO VARCHAR(60) NOT NULL DEFAULT '' AFTER ESTADO,
  ADD COLUMN IF NOT EXISTS Cod_Responsable VARCHAR(20) NOT NULL DEFAULT '0' AFTER USUARIO,
  ADD COLUMN IF NOT EXISTS RESPONSABLE VARCHAR(255) NOT NULL DEFAULT '' AFTER Cod_Responsable,
  ADD COLUMN IF NOT EXISTS Lanz_Caja INT NOT NULL DEFAULT 0 AFTER RESPONSABLE,
  ADD COLUMN IF NOT EXISTS Usuario_Cierre VARCHAR(60) NOT NULL DEFAULT '' AFTER Lanz_Caja;
UPDATE control_viaticos SET
  Sucursal = COALESCE(Sucursal, ''),
  Cod_Caja = COALESCE(Cod_Caja, '0'),
  CAJA = COALESCE(CAJA, ''),
  VALOR = COALESCE(VALOR, 0),
  MONEDA = COALESCE(MONEDA, ''),
  OBS = COALESCE(OBS, ''),
  Reservado_9 = COALESCE(Reservado_9, ''),
  ESTADO = COALESCE(ESTADO, '0'),
  USUARIO = COALESCE(USUARIO, ''),
  Cod_Responsable = COALESCE(Cod_Responsable, '0'),
  RESPONSABLE = COALESCE(RESPONSABLE, ''),
  Lanz_Caja = COALESCE(Lanz_Caja, 0),
  Usuario_Cierre = COALESCE(Usuario_Cierre, '');
ALTER TABLE control_viaticos
  MODIFY COLUMN Sucursal VARCHAR(60) NOT NULL DEFAULT '',
  MODIFY COLUMN Fecha_Viatico DATETIME NULL DEFAULT NULL,
  MODIFY COLUMN Cod_Caja VARCHAR(20) NOT NULL DEFAULT '0',
  MODIFY COLUMN CAJA VARCHAR(255) NOT NULL DEFAULT '',
  MODIFY COLUMN VALOR DECIMAL(18,2) NOT NULL DEFAULT 0,
  MODIFY COLUMN MONEDA VARCHAR(5) NOT NULL DEFAULT '',
  MODIFY COLUMN OBS TEXT NOT NULL DEFAULT '',
  MODIFY COLUMN Fecha_Cierre DATETIME NULL DEFAULT NULL,
  MODIFY COLUMN Reservado_9 VARCHAR(255) NOT NULL DEFAULT '',
  MODIFY COLUMN ESTADO CHAR(1) NOT NULL DEFAULT '0',
  MODIFY COLUMN USUARIO VARCHAR(60) NOT NULL DEFAULT '',
  MODIFY COLUMN Cod_Responsable VARCHAR(20) NOT NULL DEFAULT '0',
  MODIFY COLUMN RESPONSABLE VARCHAR(255) NOT NULL DEFAULT '',
  MODIFY COLUMN Lanz_Caja INT NOT NULL DEFAULT 0,
  MODIFY COLUMN Usuario_Cierre VARCHAR(60) NOT NULL DEFAULT '',
  ADD KEY IF NOT EXISTS idx_viaticos_sucursal (Sucursal, ESTADO);

-- control_vale_combustibles
SELECT CONCAT('db/adopt-existing.sql: table control_vale_combustibles, ', (SELECT COUNT(*) FROM control_vale_combustibles), ' rows: columns, types and keys')
  AS `the move`;
ALTER TABLE control_vale_combustibles
  ADD COLUMN IF NOT EXISTS Fecha_Vale DATE NULL DEFAULT NULL AFTER Cod_Vale,
  ADD COLUMN IF NOT EXISTS Cod_Vehiculo VARCHAR(20) NOT NULL DEFAULT '0' AFTER Fecha_Vale,
  ADD COLUMN IF NOT EXISTS Vehiculo VARCHAR(255) NOT NULL DEFAULT '' AFTER Cod_Vehiculo,
  ADD COLUMN IF NOT EXISTS Chapa VARCHAR(20) NOT NULL DEFAULT '' AFTER Vehiculo,
  ADD COLUMN IF NOT EXISTS Valor_Vale DECIMAL(18,2) NOT NULL DEFAULT 0 AFTER Chapa,
  ADD COLUMN IF NOT EXISTS Kilometrage VARCHAR(30) NOT NULL DEFAULT '' AFTER Valor_Vale,
  ADD COLUMN IF NOT EXISTS Combustible VARCHAR(60) NOT NULL DEFAULT '' AFTER Kilometrage,
  ADD COLUMN IF NOT EXISTS Cod_Funcionario VARCHAR(20) NOT NULL DEFAULT '0' AFTER Combustible,
  ADD COLUMN IF NOT EXISTS Funcionario VARCHAR(255) NOT NULL DEFAULT '' AFTER Cod_Funcionario,
  ADD COLUMN IF NOT EXISTS Cod_Surtidor VARCHAR(20) NOT NULL DEFAULT '0' AFTER Funcionario,
  ADD COLUMN IF NOT EXISTS Surtidor VARCHAR(255) NOT NULL DEFAULT '' AFTER Cod_Surtidor,
  ADD COLUMN IF NOT EXISTS Fecha_Abastecido DATE NULL DEFAULT NULL AFTER Surtidor,
  ADD COLUMN IF NOT EXISTS Nota_Legal VARCHAR(60) NOT NULL DEFAULT '' AFTER Fecha_Abastecido,
  ADD COLUMN IF NOT EXISTS Valor_Abastecido DECIMAL(18,2) NOT NULL DEFAULT 0 AFTER Nota_Legal,
  ADD COLUMN IF NOT EXISTS Litros DECIMAL(18,2) NOT NULL DEFAULT 0 AFTER Valor_Abastecido,
  ADD COLUMN IF NOT EXISTS Precio_Litro DECIMAL(18,2) NOT NULL DEFAULT 0 AFTER Litros,
  ADD COLUMN IF NOT EXISTS Estado CHAR(1) NOT NULL DEFAULT '0' AFTER Precio_Litro,
  ADD COLUMN IF NOT EXISTS Usuario VARCHAR(60) NOT NULL DEFAULT '' AFTER Estado,
  ADD COLUMN IF NOT EXISTS Sucursal VARCHAR(60) NOT NULL DEFAULT '' AFTER Usuario,
  ADD COLUMN IF NOT EXISTS Lanz INT NOT NULL DEFAULT 0 AFTER Sucursal,
  ADD COLUMN IF NOT EXISTS Cod_Tipo_Gasto VARCHAR(20) NOT NULL DEFAULT '0' AFTER Lanz,
  ADD COLUMN IF NOT EXISTS Cod_Cliente VARCHAR(20) NOT NULL DEFAULT '0' AFTER Cod_Tipo_Gasto,
  ADD COLUMN IF NOT EXISTS Cliente VARCHAR(255) NOT NULL DEFAULT '' AFTER Cod_Cliente,
  ADD COLUMN IF NOT EXISTS Cod_Proyecto VARCHAR(20) NOT NULL DEFAULT '0' AFTER Cliente,
  ADD COLUMN IF NOT EXISTS Proyecto VARCHAR(255) NOT NULL DEFAULT '' AFTER Cod_Proyecto;
UPDATE control_vale_combustibles SET
  Cod_Vehiculo = COALESCE(Cod_Vehiculo, '0'),
  Vehiculo = COALESCE(Vehiculo, ''),
  Chapa = COALESCE(Chapa, ''),
  Valor_Vale = COALESCE(Valor_Vale, 0),
  Kilometrage = COALESCE(Kilometrage, ''),
  Combustible = COALESCE(Combustible, ''),
  Cod_Funcionario = COALESCE(Cod_Funcionario, '0'),
  Funcionario = COALESCE(Funcionario, ''),
  Cod_Surtidor = COALESCE(Cod_Surtidor, '0'),
  Surtidor = COALESCE(Surtidor, ''),
  Nota_Legal = COALESCE(Nota_Legal, ''),
  Valor_Abastecido = COALESCE(Valor_Abastecido, 0),
  Litros = COALESCE(Litros, 0),
  Precio_Litro = COALESCE(Precio_Litro, 0),
  Estado = COALESCE(Estado, '0'),
  Usuario = COALESCE(Usuario, ''),
  Sucursal = COALESCE(Sucursal, ''),
  Lanz = COALESCE(Lanz, 0),
  Cod_Tipo_Gasto = COALESCE(Cod_Tipo_Gasto, '0'),
  Cod_Cliente = COALESCE(Cod_Cliente, '0'),
  Cliente = COALESCE(Cliente, ''),
  Cod_Proyecto = COALESCE(Cod_Proyecto, '0'),
  Proyecto = COALESCE(Proyecto, '');
ALTER TABLE control_vale_combustibles
  MODIFY COLUMN Fecha_Vale DATE NULL DEFAULT NULL,
  MODIFY COLUMN Cod_Vehiculo VARCHAR(20) NOT NULL DEFAULT '0',
  MODIFY COLUMN Vehiculo VARCHAR(255) NOT NULL DEFAULT '',
  MODIFY COLUMN Chapa VARCHAR(20) NOT NULL DEFAULT '',
  MODIFY COLUMN Valor_Vale DECIMAL(18,2) NOT NULL DEFAULT 0,
  MODIFY COLUMN Kilometrage VARCHAR(30) NOT NULL DEFAULT '',
  MODIFY COLUMN Combustible VARCHAR(60) NOT NULL DEFAULT '',
  MODIFY COLUMN Cod_Funcionario VARCHAR(20) NOT NULL DEFAULT '0',
  MODIFY COLUMN Funcionario VARCHAR(255) NOT NULL DEFAULT '',
  MODIFY COLUMN Cod_Surtidor VARCHAR(20) NOT NULL DEFAULT '0',
  MODIFY COLUMN Surtidor VARCHAR(255) NOT NULL DEFAULT '',
  MODIFY COLUMN Fecha_Abastecido DATE NULL DEFAULT NULL,
  MODIFY COLUMN Nota_Legal VARCHAR(60) NOT NULL DEFAULT '',
  MODIFY COLUMN Valor_Abastecido DECIMAL(18,2) NOT NULL DEFAULT 0,
  MODIFY COLUMN Litros DECIMAL(18,2) NOT NULL DEFAULT 0,
  MODIFY COLUMN Precio_Litro DECIMAL(18,2) NOT NULL DEFAULT 0,
  MODIFY COLUMN Estado CHAR(1) NOT NULL DEFAULT '0',
  MODIFY COLUMN Usuario VARCHAR(60) NOT NULL DEFAULT '',
  MODIFY COLUMN Sucursal VARCHAR(60) NOT NULL DEFAULT '',
  MODIFY COLUMN Lanz INT NOT NULL DEFAULT 0,
  MODIFY COLUMN Cod_Tipo_Gasto VARCHAR(20) NOT NULL DEFAULT '0',
  MODIFY COLUMN Cod_Cliente VARCHAR(20) NOT NULL DEFAULT '0',
  MODIFY COLUMN Cliente VARCHAR(255) NOT NULL DEFAULT '',
  MODIFY COLUMN Cod_Proyecto VARCHAR(20) NOT NULL DEFAULT '0',
  MODIFY COLUMN Proyecto VARCHAR(255) NOT NULL DEFAULT '',
  ADD KEY IF NOT EXISTS idx_vales_sucursal (Sucursal, Estado);

-- Funcionarios
SELECT CONCAT('db/adopt-existing.sql: table Funcionarios, ', (SELECT COUNT(*) FROM Funcionarios), ' rows: columns, types and keys')
  AS `the move`;
ALTER TABLE Funcionarios
  ADD COLUMN IF NOT EXISTS Nombre VARCHAR(255) NOT NULL DEFAULT '' AFTER Cod_Funcionario,
  ADD COLUMN IF NOT EXISTS Fecha_Nascimiento DATE NULL DEFAULT NULL AFTER Nombre,
  ADD COLUMN IF NOT EXISTS Fecha_Entrada DATE NULL DEFAULT NULL AFTER Fecha_Nascimiento,
  ADD COLUMN IF NOT EXISTS Fecha_Salida DATE NULL DEFAULT NULL AFTER Fecha_Entrada,
  ADD COLUMN IF NOT EXISTS Sueldo DECIMAL(18,2) NOT NULL DEFAULT 0 AFTER Fecha_Salida,
  ADD COLUMN IF NOT EXISTS Vendedor CHAR(1) NOT NULL DEFAULT '0' AFTER Sueldo,
  ADD COLUMN IF NOT EXISTS Montador CHAR(1) NOT NULL DEFAULT '0' AFTER Vendedor,
  ADD COLUMN IF NOT EXISTS Cargo VARCHAR(100) NOT NULL DEFAULT '' AFTER Montador,
  ADD COLUMN IF NOT EXISTS Mes_Sueldo INT NOT NULL DEFAULT 0 AFTER Cargo,
  ADD COLUMN IF NOT EXISTS Telefono VARCHAR(60) NOT NULL DEFAULT '' AFTER Mes_Sueldo,
  ADD COLUMN IF NOT EXISTS Sucursal VARCHAR(60) NOT NULL DEFAULT '' AFTER Telefono,
  ADD COLUMN IF NOT EXISTS Ci_Ruc VARCHAR(30) NOT NULL DEFAULT '' AFTER Sucursal,
  ADD COLUMN IF NOT EXISTS Moneda VARCHAR(5) NOT NULL DEFAULT '' AFTER Ci_Ruc,
  ADD COLUMN IF NOT EXISTS Periodo VARCHAR(60) NOT NULL DEFAULT '' AFTER Moneda,
  ADD COLUMN IF NOT EXISTS Habilitado CHAR(1) NOT NULL DEFAULT '0' AFTER Periodo,
  ADD COLUMN IF NOT EXISTS Departamento VARCHAR(30) NOT NULL DEFAULT '' AFTER Habilitado,
  ADD COLUMN IF NOT EXISTS Hierarquia CHAR(1) NOT NULL DEFAULT '' AFTER Departamento,
  ADD COLUMN IF NOT EXISTS Proyectista CHAR(1) NOT NULL DEFAULT '0' AFTER Hierarquia,
  ADD COLUMN IF NOT EXISTS Gerencia CHAR(1) NOT NULL DEFAULT '0' AFTER Proyectista,
  ADD COLUMN IF NOT EXISTS Financiero CHAR(1) NOT NULL DEFAULT '0' AFTER Gerencia,
  ADD COLUMN IF NOT EXISTS Obs TEXT NOT NULL DEFAULT '' AFTER Financiero,
  ADD COLUMN IF NOT EXISTS Comercial CHAR(1) NOT NULL DEFAULT '0' AFTER Obs,
  ADD COLUMN IF NOT EXISTS Hora_Extra CHAR(1) NOT NULL DEFAULT '0' AFTER Comercial,
  ADD COLUMN IF NOT EXISTS Noc CHAR(1) NOT NULL DEFAULT '0' AFTER Hora_Extra;
UPDATE Funcionarios SET
  Nombre = COALESCE(Nombre, ''),
  Sueldo = COALESCE(Sueldo, 0),
  Vendedor = COALESCE(Vendedor, '0'),
  Montador = COALESCE(Montador, '0'),
  Cargo = COALESCE(Cargo, ''),
  Mes_Sueldo = COALESCE(Mes_Sueldo, 0),
  Telefono = COALESCE(Telefono, ''),
  Sucursal = COALESCE(Sucursal, ''),
  Ci_Ruc = COALESCE(Ci_Ruc, ''),
  Moneda = COALESCE(Moneda, ''),
  Periodo = COALESCE(Periodo, ''),
  Habilitado = COALESCE(Habilitado, '0'),
  Departamento = COALESCE(Departamento, ''),
  Hierarquia = COALESCE(Hierarquia, ''),
  Proyectista = COALESCE(Proyectista, '0'),
  Gerencia = COALESCE(Gerencia, '0'),
  Financiero = COALESCE(Financiero, '0'),
  Obs = COALESCE(Obs, ''),
  Comercial = COALESCE(Comercial, '0'),
  Hora_Extra = COALESCE(Hora_Extra, '0'),
  Noc = COALESCE(Noc, '0');
ALTER TABLE Funcionarios
  MODIFY COLUMN Nombre VARCHAR(255) NOT NULL DEFAULT '',
  MODIFY COLUMN Fecha_Nascimiento DATE NULL DEFAULT NULL,
  MODIFY COLUMN Fecha_Entrada DATE NULL DEFAULT NULL,
  MODIFY COLUMN Fecha_Salida DATE NULL DEFAULT NULL,
  MODIFY COLUMN Sueldo DECIMAL(18,2) NOT NULL DEFAULT 0,
  MODIFY COLUMN Vendedor CHAR(1) NOT NULL DEFAULT '0',
  MODIFY COLUMN Montador CHAR(1) NOT NULL DEFAULT '0',
  MODIFY COLUMN Cargo VARCHAR(100) NOT NULL DEFAULT '',
  MODIFY COLUMN Mes_Sueldo INT NOT NULL DEFAULT 0,
  MODIFY COLUMN Telefono VARCHAR(60) NOT NULL DEFAULT '',
  MODIFY COLUMN Sucursal VARCHAR(60) NOT NULL DEFAULT '',
  MODIFY COLUMN Ci_Ruc VARCHAR(30) NOT NULL DEFAULT '',
  MODIFY COLUMN Moneda VARCHAR(5) NOT NULL DEFAULT '',
  MODIFY COLUMN Periodo VARCHAR(60) NOT NULL DEFAULT '',
  MODIFY COLUMN Habilitado CHAR(1) NOT NULL DEFAULT '0',
  MODIFY COLUMN Departamento VARCHAR(30) NOT NULL DEFAULT '',
  MODIFY COLUMN Hierarquia CHAR(1) NOT NULL DEFAULT '',
  MODIFY COLUMN Proyectista CHAR(1) NOT NULL DEFAULT '0',
  MODIFY COLUMN Gerencia CHAR(1) NOT NULL DEFAULT '0',
  MODIFY COLUMN Financiero CHAR(1) NOT NULL DEFAULT '0',
  MODIFY COLUMN Obs TEXT NOT NULL DEFAULT '',
  MODIFY COLUMN Comercial CHAR(1) NOT NULL DEFAULT '0',
  MODIFY COLUMN Hora_Extra CHAR(1) NOT NULL DEFAULT '0',
  MODIFY COLUMN Noc CHAR(1) NOT NULL DEFAULT '0',
  ADD KEY IF NOT EXISTS idx_funcionarios_nombre (Nombre),
  ADD KEY IF NOT EXISTS idx_funcionarios_habilitado (Habilitado, Sucursal);

-- rrhh_Servicios
SELECT CONCAT('db/adopt-existing.sql: table rrhh_Servicios, ', (SELECT COUNT(*) FROM rrhh_Servicios), ' rows: columns, types and keys')
  AS `the move`;
ALTER TABLE rrhh_Servicios
  ADD COLUMN IF NOT EXISTS Descripcion VARCHAR(255) NOT NULL DEFAULT '' AFTER Cod_Servicios,
  ADD COLUMN IF NOT EXISTS Debito_Credito INT NOT NULL DEFAULT 0 AFTER Descripcion,
  ADD COLUMN IF NOT EXISTS Cod_Tipo_Gasto VARCHAR(20) NOT NULL DEFAULT '0' AFTER Debito_Credito;
UPDATE rrhh_Servicios SET
  Descripcion = COALESCE(Descripcion, ''),
  Debito_Credito = COALESCE(Debito_Credito, 0),
  Cod_Tipo_Gasto = COALESCE(Cod_Tipo_Gasto, '0');
ALTER TABLE rrhh_Servicios
  MODIFY COLUMN Descripcion VARCHAR(255) NOT NULL DEFAULT '',
  MODIFY COLUMN Debito_Credito INT NOT NULL DEFAULT 0,
  MODIFY COLUMN Cod_Tipo_Gasto VARCHAR(20) NOT NULL DEFAULT '0',
  ADD KEY IF NOT EXISTS idx_rrhh_servicios_descripcion (Descripcion);

-- numeradores
SELECT CONCAT('db/adopt-existing.sql: table numeradores, ', (SELECT COUNT(*) FROM numeradores), ' rows: columns, types and keys')
  AS `the move`;
ALTER TABLE numeradores
  ADD COLUMN IF NOT EXISTS ultimo BIGINT NOT NULL DEFAULT 0 AFTER nombre;
UPDATE numeradores SET
  ultimo = COALESCE(ultimo, 0);
ALTER TABLE numeradores
  MODIFY COLUMN ultimo BIGINT NOT NULL DEFAULT 0;

-- marcas_escritura
SELECT CONCAT('db/adopt-existing.sql: table marcas_escritura, ', (SELECT COUNT(*) FROM marcas_escritura), ' rows: columns')
  AS `the move`;
ALTER TABLE marcas_escritura
  ADD COLUMN IF NOT EXISTS anulada CHAR(1) NOT NULL DEFAULT '0' AFTER hora;


-- The codes of the parties as their registers hold them. The earlier program stored a code
-- as it was typed ("007", " 7" or "7 " for supplier 7, whose register code is the number 7),
-- while the program finds a party's rows by comparing the stored text with the register's
-- code ("7"), on the indexes of those columns. Every column that names a supplier, customer,
-- employee, box, cost centre, expense type, project, product, vehicle or deposit by its
-- code takes the register's form of a code that is a number written with leading zeros or
-- blanks at either end; any other code (not a number, or already in that form) stays as it
-- is, and no other column changes, so no figure does. The rows' recorded time is kept.
-- Cheap tests (a leading zero, a blank at either end) pick the candidates before the
-- pattern, so that a moved database is read once per table and has no row written.
SELECT 'db/adopt-existing.sql: codes of the parties as their registers hold them' AS `the move`;
-- One UPDATE a table, built here from the table and column names of this list (constants of
-- this file); a table with `hora_registro` keeps it as it is.
DELIMITER ;;
BEGIN NOT ATOMIC
  DECLARE lista TEXT DEFAULT CONCAT_WS(';',
    'Movimientos:Cod_Cliente,Cod_Produto,Cod_Cuenta,Cod_Vendedor,Cod_Central_Costo,Cod_Tipo_Gasto,Cod_Vehiculo,Cod_Funcionario,Cod_Proveedor,Cod_proyecto',
    'usuarios_permisos_cajas:Cod_Caja',
    'Usuarios_Permisos_Depositos:Cod_Deposito',
    'Usuarios:Cod_Funcionario',
    'Lembretes:Cod_Funcionario',
    'Chequeras:Cod_Banco',
    'Tipo_Gasto:Cod_Central_Costo',
    'Depositos:Cod_Vehiculo',
    'produtos:Cod_Provedor',
    'proyectos:Cod_Cliente,Cod_Proyectista,Cod_Conferente,Cod_Indicador',
    'proyectos_reservas:Cod_Proveedor',
    'orden_compra:Cod_Provedor,Cod_Responsable',
    'orden_compra_itens:Cod_Produto,Cod_proyecto,Cod_Cliente',
    'control_viaticos:Cod_Caja,Cod_Responsable',
    'control_vale_combustibles:Cod_Vehiculo,Cod_Funcionario,Cod_Surtidor,Cod_Tipo_Gasto,Cod_Cliente,Cod_Proyecto',
    'rrhh_Servicios:Cod_Tipo_Gasto');
  DECLARE item, tabla, columnas, col, cond, sets, conds TEXT;
  WHILE lista <> '' DO
    SET item = SUBSTRING_INDEX(lista, ';', 1);
    SET lista = IF(LOCATE(';', lista) > 0, SUBSTRING(lista, LOCATE(';', lista) + 1), '');
    SET tabla = SUBSTRING_INDEX(item, ':', 1);
    SET columnas = SUBSTRING(item, LOCATE(':', item) + 1);
    SET sets = '', conds = '';
    WHILE columnas <> '' DO
      SET col = SUBSTRING_INDEX(columnas, ',', 1);
      SET columnas = IF(LOCATE(',', columnas) > 0, SUBSTRING(columnas, LOCATE(',', columnas) + 1), '');
      SET cond = CONCAT('((`', col, '` LIKE ''0_%'' OR `', col, '` LIKE '' %'' OR `', col, '` LIKE ''% '') ',
                        'AND TRIM(`', col, '`) REGEXP ''^[0-9]+$'')');
      SET sets = CONCAT(sets, IF(sets = '', '', ', '), '`', col, '` = IF(', cond,
                        ', COALESCE(NULLIF(TRIM(LEADING ''0'' FROM TRIM(`', col, '`)), ''''), ''0''), `', col, '`)');
      SET conds = CONCAT(conds, IF(conds = '', '', ' OR '), cond);
    END WHILE;
    IF EXISTS (SELECT 1 FROM information_schema.COLUMNS
                WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME = LOWER(tabla) AND COLUMN_NAME = 'hora_registro') THEN
      SET sets = CONCAT(sets, ', hora_registro = hora_registro');
    END IF;
    EXECUTE IMMEDIATE CONCAT('UPDATE `', tabla, '` SET ', sets, ' WHERE ', conds);
  END WHILE;
END;;
DELIMITER ;

-- The messages a session may read whole (db/schema.sql, db/roles.sql).
CREATE SQL SECURITY INVOKER VIEW IF NOT EXISTS mensages_propios AS SELECT Cod_Mensage, Fecha_Envio, Emisor, Receptor, Mensage, Estado, Asunto, Fecha_Lectura FROM Mensages;

-- The write marks name the account that wrote them; the marks an earlier release stored
-- name none, and stay anyone's to find out (db/schema.sql, db/roles.sql).
ALTER TABLE marcas_escritura ADD COLUMN IF NOT EXISTS cuenta VARCHAR(80) NOT NULL DEFAULT '' AFTER hora;
ALTER TABLE marcas_escritura MODIFY COLUMN cuenta VARCHAR(80) NOT NULL DEFAULT (SUBSTRING_INDEX(USER(), '@', 1));
CREATE SQL SECURITY INVOKER VIEW IF NOT EXISTS marcas_propias AS SELECT marca, hora, anulada FROM marcas_escritura WHERE cuenta IN (SUBSTRING_INDEX(USER(), '@', 1), '');

-- The balance of each box and bank account, counted from the ledger as it now is, and kept
-- from here on by the triggers of db/schema.sql (the same definitions). Only a balance that
-- differs is written: a database moved already writes no row here.
SELECT 'db/adopt-existing.sql: the balance of each box and bank account' AS `the move`;
DELETE s FROM saldos_cuentas s
  LEFT JOIN (SELECT DISTINCT Cod_Cuenta FROM Movimientos) m ON m.Cod_Cuenta = s.Cod_Cuenta
 WHERE m.Cod_Cuenta IS NULL;
INSERT INTO saldos_cuentas (Cod_Cuenta, Saldo)
  SELECT m.Cod_Cuenta, m.Saldo
    FROM (SELECT Cod_Cuenta, SUM(Cuenta_Entrada - Cuenta_Salida) AS Saldo FROM Movimientos GROUP BY Cod_Cuenta) m
    LEFT JOIN saldos_cuentas s ON s.Cod_Cuenta = m.Cod_Cuenta
   WHERE NOT (s.Saldo <=> m.Saldo)
  ON DUPLICATE KEY UPDATE Saldo = VALUES(Saldo);
CREATE TRIGGER movimientos_saldo_alta AFTER INSERT ON Movimientos FOR EACH ROW
  INSERT INTO saldos_cuentas (Cod_Cuenta, Saldo)
  SELECT NEW.Cod_Cuenta, NEW.Cuenta_Entrada - NEW.Cuenta_Salida FROM DUAL WHERE NEW.Cuenta_Entrada <> NEW.Cuenta_Salida
  ON DUPLICATE KEY UPDATE Saldo = Saldo + VALUES(Saldo);
CREATE TRIGGER movimientos_saldo_cambio AFTER UPDATE ON Movimientos FOR EACH ROW
  INSERT INTO saldos_cuentas (Cod_Cuenta, Saldo)
  SELECT c, s FROM (SELECT OLD.Cod_Cuenta AS c, OLD.Cuenta_Salida - OLD.Cuenta_Entrada AS s
                    UNION ALL SELECT NEW.Cod_Cuenta, NEW.Cuenta_Entrada - NEW.Cuenta_Salida) AS d
   WHERE s <> 0 AND NOT (OLD.Cod_Cuenta <=> NEW.Cod_Cuenta AND OLD.Cuenta_Entrada <=> NEW.Cuenta_Entrada
                         AND OLD.Cuenta_Salida <=> NEW.Cuenta_Salida)
  ON DUPLICATE KEY UPDATE Saldo = Saldo + VALUES(Saldo);
CREATE TRIGGER movimientos_saldo_baja AFTER DELETE ON Movimientos FOR EACH ROW
  INSERT INTO saldos_cuentas (Cod_Cuenta, Saldo)
  SELECT OLD.Cod_Cuenta, OLD.Cuenta_Salida - OLD.Cuenta_Entrada FROM DUAL WHERE OLD.Cuenta_Entrada <> OLD.Cuenta_Salida
  ON DUPLICATE KEY UPDATE Saldo = Saldo + VALUES(Saldo);

-- The tables have run to their end: db/reference.sql, loaded next, finishes the move.
INSERT INTO estructura (Nivel) VALUES (0)
  ON DUPLICATE KEY UPDATE Nivel = Nivel;
