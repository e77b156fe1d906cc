-- The rows of a database as an older MySQL server on Windows dumps it (mysqldump, character
-- set latin1), for the install test, which puts before "-- The rows." the tables of
-- tests/app/old_database.sql as that server kept them (MyISAM, latin1, date columns NOT NULL
-- with a default of zeros, `hora_registro` a TIMESTAMP kept "on update", project numbers held
-- as text, a
-- ledger without its last column). The rows are as the earlier program wrote them there:
-- dates of zeros where it had none, codes with trailing spaces, accents and ñ, passwords in
-- clear text. This file is itself written in that server's code page (Windows-1252), as
-- mysqldump writes it by default: in a session at UTC (its TIME_ZONE lines); its times are
-- the wall clock of the earlier server, and the install test writes them as the README's
-- dump command makes mysqldump write them.

/*!40101 SET @OLD_CHARACTER_SET_CLIENT=@@CHARACTER_SET_CLIENT */;
/*!40101 SET NAMES latin1 */;
/*!40103 SET @OLD_TIME_ZONE=@@TIME_ZONE */;
/*!40103 SET TIME_ZONE='+00:00' */;
/*!40014 SET @OLD_UNIQUE_CHECKS=@@UNIQUE_CHECKS, UNIQUE_CHECKS=0 */;
/*!40101 SET @OLD_SQL_MODE=@@SQL_MODE, SQL_MODE='NO_AUTO_VALUE_ON_ZERO' */;

-- The rows.

INSERT INTO version VALUES (11);
INSERT INTO Sucursal VALUES ('QUELMA'),('ENCARNACION');

INSERT INTO Funcionarios (Cod_Funcionario, Nombre, Sucursal, Moneda, Habilitado, Sueldo, Cargo, Fecha_Nascimiento, Fecha_Entrada, Fecha_Salida) VALUES
  (1,'MARTA PEÑA','QUELMA','G$','1',3500000.50,NULL,'1980-05-14','2010-02-01','0000-00-00'),
  (2,'PEDRO RAMÍREZ','QUELMA','G$','1',NULL,NULL,'0000-00-00','0000-00-00','0000-00-00');

INSERT INTO Usuarios (Cod_Usuario, Usuario, Sucursal, Password, Estado, Cod_Funcionario, Online) VALUES
  (1,'GERENTE','TODOS','Clave1',NULL,'1','0000-00-00 00:00:00'),
  (2,'CAJERO','QUELMA','CAJA22','0','2','2016-03-01 17:40:00');
INSERT INTO Usuario_Permisos (Cod_Usuario, Permisos) VALUES (2,'016'),(2,'031 ');

INSERT INTO Cuentas (Cod_Cuenta, Descripcion, Moneda, Sucursal, Reservado_4, Banco, Orden) VALUES
  (1,'CAJA CENTRAL G$ QLM','G$','QUELMA',NULL,'0',NULL),
  (3,'CAJA CHICA G$ QLM','G$','QUELMA',NULL,'0',NULL);
INSERT INTO usuarios_permisos_cajas (Cod_Caja, Cod_Usuario, Acceso, Transferencia) VALUES
  ('1 ',2,'X',NULL),('3',2,'X',NULL);

INSERT INTO Cambio (Fecha, USD_GS) VALUES ('0000-00-00',6900.00),('2016-02-29',7280.50);

INSERT INTO Proveedores (Cod_Proveedores, Proveedor, Ruc, Ruc_Id, Ciudad, Obs, Fecha_Registro) VALUES
  (10,'FERRETERÍA PEÑA','800123','4',NULL,'PAGO – CONTADO','0000-00-00 00:00:00'),
  (11,'MADERAS DEL SUR','800456','1','ENCARNACIÓN',NULL,'2015-07-01 08:00:00');
INSERT INTO Clientes (Cod_Cliente, Nombre, Sucursal, Estado_Cliente, Direccion, Observacion, Nascimiento) VALUES
  (21,'ÑANDUTÍ S.A.','QUELMA','0','AVDA. ESPAÑA',NULL,'0000-00-00');
INSERT INTO proyectos (Cod_Mov, Cod_Proyecto, Fecha_Ini_Proyecto, Cod_Cliente, Cliente, Descripcion, Estado) VALUES
  (1,'1001','2015-11-02','21 ','ÑANDUTÍ S.A.','COCINA','PENDIENTE');

-- The ledger, each row with the time the earlier server recorded (`hora_registro`, the row's
-- last write, as the earlier program showed it: that server kept Asunción's time, -03:00 in
-- summer and -04:00 in winter, and one row's time is zeros) and the time it was made
-- (`Fecha_Generado`, zeros in one row): the central box's
-- opening balance, with a collection date of zeros; a payment out of it on 01/03/2016; the
-- small box's opening balance and a collection into it; two expenses on credit of two
-- suppliers, still due, one without a due date (zeros) and one due on 15/03/2016; a sale on
-- credit to the customer, without a due date.
INSERT INTO Movimientos (Cod_Movimientos, Serie, Fecha, Venc, Cod_Cuenta, Cuenta, Obs, Reg_Status,
                         Confirmado_Pendiente, Cuenta_Entrada, Cuenta_Salida, Fecha_Cobro, Hora, Moneda, Lanz,
                         Lanz_Caja, Sucursal, Usuario, Cod_Cliente, Cliente, Produto, Cod_Proveedor, Proveedor,
                         Valor, Valor_Pago, Credito_contado, hora_registro, Fecha_Generado) VALUES
  (1,'TR_B','0000-00-00','0000-00-00','1 ','CAJA CENTRAL G$ QLM','SALDO INICIAL','1','1',1000000.00,NULL,
   '0000-00-00',NULL,'G$',NULL,1,'QUELMA','GERENTE',NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL,
   '2015-12-31 08:00:00','2015-12-31 08:00:00'),
  (2,'PC','2016-03-01','2016-03-01','1','CAJA CENTRAL G$ QLM','PAGO – PEÑA','1','1',NULL,50000.00,
   '2016-03-01','17:45:00','G$',NULL,2,'QUELMA','CAJERO',NULL,NULL,'PAGO',NULL,NULL,NULL,NULL,NULL,
   '2016-03-01 17:45:00','2016-03-01 17:45:00'),
  (3,'TR_B','2016-01-04','0000-00-00','3','CAJA CHICA G$ QLM','SALDO INICIAL','1','1',800000.00,NULL,
   '2016-01-04',NULL,'G$',NULL,3,'QUELMA','GERENTE',NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL,
   '2016-01-04 07:30:00','2016-01-04 07:30:00'),
  (4,'L_CC','2016-03-02','2016-03-02','3','CAJA CHICA G$ QLM',NULL,'1','1',150000.00,NULL,
   '2016-03-02','09:15:00','G$',NULL,4,'QUELMA','CAJERO','21','ÑANDUTÍ S.A.','COBRO',NULL,NULL,NULL,NULL,NULL,
   '2016-06-10 09:15:00','2016-03-02 09:15:00'),
  (5,'G','2016-02-20','0000-00-00',NULL,NULL,'TORNILLOS','1','1',NULL,NULL,
   '0000-00-00',NULL,'G$',500,NULL,'QUELMA','GERENTE',NULL,NULL,NULL,'10 ','FERRETERÍA PEÑA',
   100000.50,NULL,'1','2016-02-20 10:05:00','0000-00-00 00:00:00'),
  (6,'G','2016-02-21','2016-03-15',NULL,NULL,'TABLAS','1','1',NULL,NULL,
   '0000-00-00',NULL,'G$',501,NULL,'QUELMA','CAJERO',NULL,NULL,NULL,'11','MADERAS DEL SUR',
   250000.00,NULL,'1','2016-07-15 11:20:00','2016-02-21 11:20:00'),
  (7,'VM','2016-02-25','0000-00-00',NULL,NULL,'MESA','1','1',NULL,NULL,
   '0000-00-00',NULL,'G$',502,NULL,'QUELMA','CAJERO','21 ','ÑANDUTÍ S.A.','MESA',NULL,NULL,
   300000.00,NULL,'1','0000-00-00 00:00:00','2016-02-25 16:00:00');

/*!40101 SET SQL_MODE=@OLD_SQL_MODE */;
/*!40014 SET UNIQUE_CHECKS=@OLD_UNIQUE_CHECKS */;
/*!40103 SET TIME_ZONE=@OLD_TIME_ZONE */;
/*!40101 SET CHARACTER_SET_CLIENT=@OLD_CHARACTER_SET_CLIENT */;
